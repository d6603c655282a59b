// SPDX-License-Identifier: MIT
#include "commandline.h"

#include "base/say.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace {

constexpr char command[] = "qavelund";

// The program's options, each with its words for the help in both languages; --help and
// --version are answered here, any other is for the caller to look up with isSet().
struct Option {
    const char *shortName; // nullptr when the option has only its long name
    const char *longName;
    const char *english;
    const char *arabic;
};
constexpr Option options[] = {
    {"h", "help", "Show this help and exit.", "اعرض هذه المساعدة واخرج."},
    {"v", "version", "Show the program's version and exit.", "اعرض إصدار البرنامج واخرج."},
    {nullptr, "fresh", "Open the reader without the place kept from the last run.",
     "افتح القارئ دون الموضع المحفوظ من المرة السابقة."},
};

QString names(const Option &option) {
    QString text = QStringLiteral("--") + QString::fromLatin1(option.longName);
    if (option.shortName)
        text = QStringLiteral("-") + QString::fromLatin1(option.shortName) + QStringLiteral(", ") +
               text;
    return text;
}

QString helpText() {
    QString text = say("Usage: %1 [OPTION]\n"
                       "Qavelund, an Arabic e-book: twelve chapters on a sea town to read, "
                       "search and print.\n\nOptions:\n",
                       "الاستعمال: %1 [خيار]\n"
                       "قافلوند، كتاب إلكتروني بالعربية: اثنا عشر فصلا عن بلدة ساحلية تقرؤها "
                       "وتبحث فيها وتطبعها.\n\nالخيارات:\n")
                       .arg(QLatin1String(command));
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
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString mistake(const QCommandLineParser &parser) {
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
        m_parser.addOption(QCommandLineOption(names));
    }
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!m_parser.parse(arguments) || !m_parser.positionalArguments().isEmpty()) {
        print(stderr, QStringLiteral("%1: %2\n").arg(QLatin1String(command), mistake(m_parser)) +
                          say("Try '%1 --help' for more information.\n",
                              "للمزيد من المعلومات: '%1 --help'\n")
                              .arg(QLatin1String(command)));
        m_answered = 2;
    } else if (isSet("help")) {
        print(stdout, helpText());
        m_answered = 0;
    } else if (isSet("version")) {
        print(stdout, QStringLiteral("%1 %2\n").arg(QLatin1String(command),
                                                    QLatin1String(QAVELUND_VERSION)));
        m_answered = 0;
    }
}
