// SPDX-License-Identifier: MIT
#include "commandline.h"

#include "base/say.h"
#include "pack/bookfiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace {

// Turns the command line into Options, or into an exit status when there is nothing more to do: 0
// once the help is printed, 2 once a mistake is reported. The checks run in order, from parsing
// through help, book directory and output to the size limit, and the first that fails ends the
// reading, so one mistake is reported at a time.
constexpr qint64 megabyte = 1024 * 1024;
constexpr qint64 largestCap = 4096; // MB: more than any book, less than the machine

// The limit is kept in bytes and shown in MB. Both texts hold one %1 for it, and an edit to either
// must keep that place.
QString helpText() {
    return say("Usage: qavelund-make BOOK_DIR -o FILE [OPTION]...\n"
               "       qavelund-make BOOK_DIR --deb [-o FILE.deb] [OPTION]...\n"
               "Makes a book directory into one program a reader runs: a copy of the program "
               "with the book appended.\n\n"
               "Options:\n"
               "  -o, --output FILE    The program to write (with --deb, the package).\n"
               "  --deb                Write a Debian package of the program instead, which "
               "installs it\n"
               "                       with a menu entry (by default NAME_VERSION_ARCH.deb "
               "here; book.ini\n"
               "                       then needs licence and maintainer, and takes name and "
               "version).\n"
               "  --program FILE       The program to copy (by default qavelund beside this "
               "tool).\n"
               "  --max-file-size MB   The largest file of the book taken, in MB (%1).\n"
               "  -h, --help           Show this help and exit.\n",
               "الاستعمال: qavelund-make مجلد_الكتاب -o ملف [خيار]...\n"
               "           qavelund-make مجلد_الكتاب --deb [-o ملف.deb] [خيار]...\n"
               "يصنع من مجلد كتاب برنامجا واحدا يشغّله القارئ: نسخة من البرنامج أُلحق بها "
               "الكتاب.\n\n"
               "الخيارات:\n"
               "  -o, --output ملف     البرنامج المراد كتابته (والحزمة مع --deb).\n"
               "  --deb                اكتب بدلا منه حزمة دبيان للبرنامج تثبّته مع مدخل في "
               "القائمة\n"
               "                       (NAME_VERSION_ARCH.deb هنا إن لم يُذكر ملف؛ ويحتاج "
               "book.ini\n"
               "                       حينئذ إلى licence وmaintainer، ويقبل name وversion).\n"
               "  --program ملف        البرنامج المنسوخ (qavelund الذي بجانب هذه الأداة إن لم "
               "يُذكر).\n"
               "  --max-file-size MB   أكبر ملف يُقبل من الكتاب، بالميغابايت (%1).\n"
               "  -h, --help           اعرض هذه المساعدة واخرج.\n")
        .arg(defaultLargestFile / megabyte);
}

// Writes the mistake and a short usage to stderr, and returns the status so that a caller can
// report and leave in one statement.
int mistaken(const QString &mistake) {
    std::fprintf(stderr, "qavelund-make: %s\n%s\n", qPrintable(mistake),
                 qPrintable(say("Usage: qavelund-make BOOK_DIR -o FILE [OPTION]... "
                                "(qavelund-make --help tells more)",
                                "الاستعمال: qavelund-make مجلد_الكتاب -o ملف [خيار]... "
                                "(qavelund-make --help يشرح المزيد)")));
    return 2;
}

} // namespace

std::variant<Options, int> readCommandLine(const QStringList &arguments) {
    QCommandLineParser cli;
    // The options carry no descriptions because helpText is written by hand; a new option has to
    // be added there as well. Those given a value name take a value, while help and deb are plain
    // switches.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption out(QStringList{QStringLiteral("o"), QStringLiteral("output")}, {},
                                 QStringLiteral("file"));
    const QCommandLineOption program(QStringLiteral("program"), {}, QStringLiteral("file"));
    const QCommandLineOption largest(QStringLiteral("max-file-size"), {}, QStringLiteral("MB"));
    const QCommandLineOption deb(QStringLiteral("deb"));
    cli.addOptions({help, out, program, largest, deb});
    // parse() reports failure by its result, where process() would print its own message and exit.
    if (!cli.parse(arguments)) {
        const QStringList unknown = cli.unknownOptionNames();
        return mistaken(
            unknown.isEmpty()
                ? say("an option is missing its value", "خيار ينقصه قيمته")
                : say("unknown option '%1'", "خيار غير معروف '%1'").arg(unknown.first()));
    }
    // Help is looked at before the other requirements, so --help works without a book directory.
    // It comes after parsing, though, so an unknown option beside it still gives 2.
    if (cli.isSet(help)) {
        std::fputs(qPrintable(helpText()), stdout);
        return 0;
    }
    const QStringList books = cli.positionalArguments();
    if (books.size() != 1)
        return mistaken(books.isEmpty()
                            ? say("no book directory given", "لم يُذكر مجلد كتاب")
                            : say("one book directory at a time", "مجلد كتاب واحد في كل مرة"));
    // With --deb the output may be left out; its value in Options is then an empty string.
    if (!cli.isSet(out) && !cli.isSet(deb))
        return mistaken(
            say("no program to write (-o FILE)", "لم يُذكر البرنامج المراد كتابته (-o ملف)"));
    // Starts true because the default limit involves no conversion that would set it.
    bool number = true;
    const qint64 largestMb =
        cli.isSet(largest) ? cli.value(largest).toLongLong(&number) : defaultLargestFile / megabyte;
    // Text such as "12x" fails the conversion, while 0 and 4097 convert but fall outside the
    // range. The bound also keeps the later multiplication small: 4096 MB is 4294967296 bytes, too
    // many for 32 bits but well within qint64.
    if (!number || largestMb < 1 || largestMb > largestCap)
        return mistaken(say("--max-file-size takes a number of MB, 1 to %1",
                            "يأخذ --max-file-size عددا من الميغابايت، من 1 إلى %1")
                            .arg(largestCap));
    // The values are matched to the members of Options by position, so their order must follow its
    // declaration. applicationDirPath() needs the application object to exist by now.
    return Options{books.first(), cli.value(out),
                   cli.isSet(program)
                       ? cli.value(program)
                       : QCoreApplication::applicationDirPath() + QStringLiteral("/qavelund"),
                   largestMb * megabyte, cli.isSet(deb)};
}
