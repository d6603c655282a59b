// SPDX-License-Identifier: MIT
#include "commandline.h"

#include "base/error.h"
#include "base/say.h"
#include "content/blobnames.h"
#include "content/ownpackage.h"
#include "reader/bookidentity.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace {

// Parses the arguments against one option table and answers help, version and mistakes on the
// spot. The constructor registers the table's rows, parses, and then either prints an answer and
// sets m_answered or leaves it empty so that the program goes on. The help text is built from the
// same table, so a new row is both accepted and listed.
constexpr char command[] = "qavelund";

// The program's options, each with its words for the help in both languages; --help and
// --version are answered here, any other is for the caller to look up with isSet().
struct Option {
    const char *shortName; // nullptr when the option has only its long name
    const char *longName;
    const char *english;
    const char *arabic;
    const char *value = nullptr; // the value's name in the help, for an option that takes one
};
constexpr Option options[] = {
    {"h", "help", "Show this help and exit.", "اعرض هذه المساعدة واخرج."},
    {"v", "version", "Show the program's version and exit.", "اعرض إصدار البرنامج واخرج."},
    {nullptr, "fresh", "Open the reader without the place kept from the last run.",
     "افتح القارئ دون الموضع المحفوظ من المرة السابقة."},
    {nullptr, "export-marks", "Write the book's marks to FILE as Markdown ('-': stdout), and exit.",
     "اكتب علامات الكتاب في FILE بصيغة Markdown (أو '-' للمخرج القياسي) واخرج.",
     "FILE"},
};

QString names(const Option &option) {
    QString text = QStringLiteral("--") + QString::fromLatin1(option.longName);
    if (option.value)
        text += QLatin1Char(' ') + QString::fromLatin1(option.value);
    if (option.shortName)
        text = QStringLiteral("-") + QString::fromLatin1(option.shortName) + QStringLiteral(", ") +
               text;
    return text;
}

// What --help and --version say of the book: a made book is described by what it carries
// (its own title and author, its chapters), the built-in book as it always was.
struct About {
    BookIdentity identity;
    int chapters = 0;
    QString command = QString::fromLatin1(::command); // as the usage line names the program
};

// A made book's package is read for it, without a display; a damaged one is described as the
// built-in book, and the run that follows names the fault.
About aboutTheBook(const char *argv0) {
    About about;
    try {
        const FilePackage &package = ownPackage();
        about.identity = identityOf(package);
        for (const PackageEntry &e : package.blobs)
            about.chapters += QLatin1String(e.kind).compare(blob::chapterKind, Qt::CaseInsensitive) == 0;
    } catch (const Error &) {
        about.identity = {};
    }
    if (!about.identity.builtIn && argv0)
        about.command = QFileInfo(QString::fromLocal8Bit(argv0)).fileName();
    return about;
}

bool madeBook(const About &about) {
    return !about.identity.builtIn && !about.identity.title.isEmpty();
}

QString describe(const About &about) {
    if (!madeBook(about))
        return say("Qavelund, an Arabic e-book: twelve chapters on a sea town to read, search "
                   "and print.",
                   "قافلوند، كتاب إلكتروني بالعربية: اثنا عشر فصلا عن بلدة ساحلية تقرؤها وتبحث "
                   "فيها وتطبعها.");
    const QString &title = about.identity.title, &author = about.identity.author;
    if (author.isEmpty())
        return say("%1: an Arabic e-book of %2 chapters to read, search and print, made with "
                   "Qavelund.",
                   "«%1»: كتاب إلكتروني بالعربية تقرؤه وتبحث فيه وتطبعه، عدد فصوله %2، صُنع "
                   "بقافلوند.")
            .arg(title)
            .arg(about.chapters);
    return say("%1, by %2: an Arabic e-book of %3 chapters to read, search and print, made "
               "with Qavelund.",
               "«%1» تأليف %2: كتاب إلكتروني بالعربية تقرؤه وتبحث فيه وتطبعه، عدد فصوله %3، "
               "صُنع بقافلوند.")
        .arg(title, author)
        .arg(about.chapters);
}

QString versionText(const About &about) {
    const QString version = QLatin1String(QAVELUND_VERSION);
    if (!madeBook(about))
        return QStringLiteral("%1 %2\n").arg(QLatin1String(command), version);
    const QString named = about.identity.author.isEmpty()
                              ? about.identity.title
                              : about.identity.title + QStringLiteral(" — ") + about.identity.author;
    return say("%1, made with Qavelund %2\n", "%1، صُنع بقافلوند %2\n").arg(named, version);
}

QString helpText(const About &about) {
    QString text = say("Usage: %1 [OPTION]\n", "الاستعمال: %1 [خيار]\n").arg(about.command) +
                   describe(about) + say("\n\nOptions:\n", "\n\nالخيارات:\n");
    qsizetype width = 0;
    for (const Option &option : options)
        width = std::max(width, names(option).size());
    for (const Option &option : options)
        text += QStringLiteral("  ") + names(option).leftJustified(width + 2) +
                say(option.english, option.arabic) + QLatin1Char('\n');
    return text;
}

// How the user wrote the option the parser calls by this name.
QString asWritten(const QString &name) {
    // The parser reports names without their dashes: "x" becomes "-x", "frsh" becomes "--frsh".
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString mistake(const QCommandLineParser &parser, const QStringList &arguments) {
    // An option that takes a value, given last without it.
    for (const Option &option : options)
        if (option.value && arguments.size() > 1 &&
            arguments.constLast() == QStringLiteral("--") + QString::fromLatin1(option.longName))
            return say("option '%1' needs a %2", "الخيار '%1' يحتاج إلى %2")
                .arg(arguments.constLast(), QString::fromLatin1(option.value));
    if (!parser.unknownOptionNames().isEmpty())
        return say("unknown option '%1'", "خيار غير معروف '%1'")
            .arg(asWritten(parser.unknownOptionNames().constFirst()));
    if (!parser.positionalArguments().isEmpty())
        return say("unexpected argument '%1'", "معطى غير متوقع '%1'")
            .arg(parser.positionalArguments().constFirst());
    return parser.errorText(); // a value given to an option that takes none
}

void print(FILE *stream, const QString &text) {
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

} // namespace

CommandLine::CommandLine(int argc, char **argv) {
    for (const Option &option : options) {
        QStringList names{QString::fromLatin1(option.longName)};
        if (option.shortName)
            names.prepend(QString::fromLatin1(option.shortName));
        m_parser.addOption(option.value ? QCommandLineOption(names, QString(), QString::fromLatin1(option.value))
                                        : QCommandLineOption(names));
    }
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!m_parser.parse(arguments) || !m_parser.positionalArguments().isEmpty()) {
        // A made book is told by its own command, whose --help is the book's.
        const QString named = aboutTheBook(argc > 0 ? argv[0] : nullptr).command;
        print(stderr, QStringLiteral("%1: %2\n").arg(named, mistake(m_parser, arguments)) +
                          say("Try '%1 --help' for more information.\n",
                              "للمزيد من المعلومات: '%1 --help'\n")
                              .arg(named));
        m_answered = 2;
    } else if (isSet("help")) {
        print(stdout, helpText(aboutTheBook(argc > 0 ? argv[0] : nullptr)));
        m_answered = 0;
    } else if (isSet("version")) {
        print(stdout, versionText(aboutTheBook(argc > 0 ? argv[0] : nullptr)));
        m_answered = 0;
    }
}
