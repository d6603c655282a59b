#include "arabicfind.h"

#include <algorithm>

namespace {

constexpr char16_t alef = 0x0627;

// A diacritic or a tatweel: what a lenient find passes over.
bool isMark(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x064B && u <= 0x065F) || u == 0x0670 || u == 0x0640;
}

// آ أ إ ٱ, the forms a bare alef stands for.
bool isAlefForm(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x0622 || u == 0x0623 || u == 0x0625 || u == 0x0671;
}

bool isStrict(QStringView text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return isMark(c) || isAlefForm(c); });
}

bool matchesLetter(QChar wanted, QChar c) {
    return wanted == c || (wanted == alef && isAlefForm(c));
}

qsizetype skipMarks(QStringView chars, qsizetype at) {
    while (at < chars.size() && isMark(chars[at]))
        ++at;
    return at;
}

// The end of a lenient match of `text` beginning at `from`, or -1 when there is none there.
qsizetype lenientMatchEnd(QStringView chars, QStringView text, qsizetype from) {
    qsizetype at = from;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0)
            at = skipMarks(chars, at);
        if (at == chars.size() || !matchesLetter(text[i], chars[at]))
            return -1;
        ++at;
    }
    return skipMarks(chars, at);
}

} // namespace

FindResult arabicFind(QStringView chars, QStringView text, int start, int length) {
    if (text.isEmpty() || start < 0 || length < 0 || start > chars.size())
        return {};
    // Everything below sees only the range's end, so no match reaches past it.
    const QStringView range = chars.first(std::min<qint64>(qint64(start) + length, chars.size()));
    if (isStrict(text)) {
        const qsizetype found = range.indexOf(text, start, Qt::CaseSensitive);
        return found < 0 ? FindResult{} : FindResult{int(found), int(text.size())};
    }
    const QChar first = text.front();
    for (qsizetype from = start; from < range.size(); ++from) {
        // The text holds no mark, so a letter matching its first never is one.
        if (!matchesLetter(first, range[from]))
            continue;
        const qsizetype end = lenientMatchEnd(range, text, from);
        if (end >= 0)
            return {int(from), int(end - from)};
    }
    return {};
}
