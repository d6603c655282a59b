// SPDX-License-Identifier: MIT
#include "debname.h"

#include <QRegularExpression>
#include <zlib.h>

namespace {

// The Latin spelling of each Arabic letter, U+0621 … U+064A; the empty ones are left out.
constexpr const char *arabicLetters[] = {
    "",   "a",  "a",  "w",  "i",  "y",  "a",  "b",  "a",  "t",  "th", "j",  "h",  "kh",
    "d",  "dh", "r",  "z",  "s",  "sh", "s",  "d",  "t",  "z",  "a",  "gh", "",   "",
    "",   "",   "",   "",   "f",  "q",  "k",  "l",  "m",  "n",  "h",  "w",  "a",  "y"};
// The 42 entries are indexed by code point less U+0621, so a letter missing from the table or
// added to it must stop the build.
static_assert(std::size(arabicLetters) == 0x064A - 0x0621 + 1);

// An empty result drops the character and a hyphen marks a break between words. Capitals have no
// case here and would become hyphens, so the title is lowercased first.
QString latinOf(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0x0621 && u <= 0x064A)
        return QString::fromLatin1(arabicLetters[u - 0x0621]);
    if (u >= 0x0660 && u <= 0x0669)
        return QString(QChar(u'0' + (u - 0x0660)));
    if (u >= 0x06F0 && u <= 0x06F9)
        return QString(QChar(u'0' + (u - 0x06F0)));
    switch (u) {
    case 0x067E: return QStringLiteral("p");
    case 0x0686: return QStringLiteral("ch");
    case 0x0698: return QStringLiteral("zh");
    case 0x06A9: return QStringLiteral("k");
    case 0x06AF: return QStringLiteral("g");
    case 0x06CC: return QStringLiteral("y");
    }
    if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return QString(c);
    // Tested before the hyphen below, so that an accented letter split into letter and mark does
    // not break its word.
    if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Other_Format)
        return QString(); // the short vowels, the marks left of an accented letter, RLM and the like
    return QStringLiteral("-");
}

} // namespace

bool isPackageName(const QString &name) {
    static const QRegularExpression valid(QStringLiteral("^[a-z][a-z0-9]*(-[a-z0-9]+)*$"));
    return name.size() >= shortestName && name.size() <= longestName &&
           valid.match(name).hasMatch();
}

QString packageNameFor(const QString &title) {
    QString name;
    // The KD form splits an accented letter into its base and marks, and turns Arabic presentation
    // forms into the plain letters the table knows.
    for (const QChar c : title.normalized(QString::NormalizationForm_KD).toLower()) {
        if (c == u'\u0640') // the tatweel only stretches a letter
            continue;
        const QString latin = latinOf(c);
        // No hyphen is put first or after another, so "A - B" becomes "a-b".
        if (latin == QLatin1String("-") && (name.isEmpty() || name.endsWith(u'-')))
            continue;
        name += latin;
    }
    if (name.size() > longestName)
        name.truncate(longestName);
    while (name.endsWith(u'-'))
        name.chop(1);
    // The prefix takes 5 of the 40 characters, so 35 of the name are kept: "1001 Nights" becomes
    // "book-1001-nights".
    if (!name.isEmpty() && name.front().isDigit())
        name = QStringLiteral("book-") + name.left(longestName - 5);
    // Done again because the cut to 35 may have fallen just after a hyphen.
    while (name.endsWith(u'-'))
        name.chop(1);
    if (name.size() < shortestName || !isPackageName(name)) {
        const QByteArray bytes = title.toUtf8();
        const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()),
                                uInt(bytes.size()));
        name = QStringLiteral("book-%1").arg(quint32(crc), 8, 16, QLatin1Char('0'));
    }
    return name;
}

// The limit of 64 characters includes the epoch and the revision. "1:2.0~rc1" and "2.1-3" pass;
// "v1.0" does not, for want of a leading digit.
bool isDebianVersion(const QString &version) {
    static const QRegularExpression valid(
        QStringLiteral("^([0-9]{1,9}:)?[0-9][A-Za-z0-9.+~]*(-[A-Za-z0-9.+~]+)*$"));
    return version.size() <= 64 && valid.match(version).hasMatch();
}
