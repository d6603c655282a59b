// SPDX-License-Identifier: MIT
#include "arabicfind.h"

#include "unbrokenruns.h"

#include <QVarLengthArray>
#include <algorithm>

namespace {

constexpr char16_t alef = 0x0627;

// A diacritic or a tatweel: what stands on a letter rather than being one; and the break point
// the loading puts into an overlong run, which is no letter either.
bool isMark(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x064B && u <= 0x065F) || u == 0x0670 || u == 0x0640 || u == loadedBreak;
}

// آ أ إ ٱ, the forms a bare alef stands for.
bool isAlefForm(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x0622 || u == 0x0623 || u == 0x0625 || u == 0x0671;
}

qsizetype skipMarks(QStringView chars, qsizetype at) {
    while (at < chars.size() && isMark(chars[at]))
        ++at;
    return at;
}

// One letter of the find text and the marks typed on it. Marks typed before any letter stand
// on a letter of any kind.
struct Letter {
    bool any = false;
    QChar letter;
    QStringView marks;

    bool matches(QChar c) const {
        return any || letter == c || (letter == alef && isAlefForm(c));
    }

    // Every typed mark stands among `present` at least as often as it was typed. Counting
    // rather than comparing in sequence makes the order of typing irrelevant.
    bool marksIn(QStringView present) const {
        return std::all_of(marks.begin(), marks.end(),
                           [&](QChar m) { return marks.count(m) <= present.count(m); });
    }
};

using Letters = QVarLengthArray<Letter, 32>;

Letters lettersOf(QStringView text) {
    Letters letters;
    for (qsizetype at = 0; at < text.size();) {
        Letter l;
        if (isMark(text[at]))
            l.any = true;
        else
            l.letter = text[at++];
        const qsizetype end = skipMarks(text, at);
        l.marks = text.sliced(at, end - at);
        letters.append(l);
        at = end;
    }
    return letters;
}

// The end of a match of `letters` beginning at `from`, or -1 when there is none there: each
// letter at a letter of `chars`, its typed marks among the marks standing on that one.
qsizetype matchEnd(QStringView chars, const Letters &letters, qsizetype from) {
    qsizetype at = from;
    for (const Letter &l : letters) {
        if (at == chars.size() || isMark(chars[at]) || !l.matches(chars[at]))
            return -1;
        const qsizetype end = skipMarks(chars, at + 1);
        if (!l.marksIn(chars.sliced(at + 1, end - at - 1)))
            return -1;
        at = end;
    }
    return at;
}

} // namespace

FindResult arabicFind(QStringView chars, QStringView text, int start, int length) {
    if (text.isEmpty() || start < 0 || length < 0 || start > chars.size())
        return {};
    // Everything below sees only the range's end, so no match reaches past it.
    const QStringView range = chars.first(std::min<qint64>(qint64(start) + length, chars.size()));
    const Letters letters = lettersOf(text);
    for (qsizetype from = start; from < range.size(); ++from) {
        if (!letters.front().matches(range[from]))
            continue;
        const qsizetype end = matchEnd(range, letters, from);
        if (end >= 0)
            return {int(from), int(end - from)};
    }
    return {};
}
