// SPDX-License-Identifier: MIT
#include "arabicfind.h"

#include "arabicmarks.h"
#include "attachedletters.h"
#include "wordforms.h"

#include <QTextBoundaryFinder>
#include <QVarLengthArray>
#include <algorithm>

namespace {

constexpr char16_t alef = 0x0627;

// آ أ إ ٱ, the forms a bare alef stands for.
bool isAlefForm(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x0622 || u == 0x0623 || u == 0x0625 || u == 0x0671;
}

qsizetype skipMarks(QStringView chars, qsizetype at) {
    while (at < chars.size() && isPassedOver(chars[at]))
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
        if (isPassedOver(text[at]))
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
        if (at == chars.size() || isPassedOver(chars[at]) || !l.matches(chars[at]))
            return -1;
        const qsizetype end = skipMarks(chars, at + 1);
        if (!l.marksIn(chars.sliced(at + 1, end - at - 1)))
            return -1;
        at = end;
    }
    return at;
}

// How far a word may reach either side of a match: the boundaries are looked for in that much
// of the text, cut at white space, so a whole-word find costs the same in any length of text.
constexpr qsizetype wordReach = 64;

// The letters around chars[begin, end) within its words, bare: from the start of the word it
// begins in, and to the end of the word it ends in.
struct Around {
    QString before;
    QString after;
};

Around lettersAround(QStringView chars, qsizetype begin, qsizetype end) {
    qsizetype from = begin;
    while (from > 0 && begin - from < wordReach && !chars[from - 1].isSpace())
        --from;
    qsizetype to = end;
    while (to < chars.size() && to - end < wordReach && !chars[to].isSpace())
        ++to;
    const QStringView around = chars.sliced(from, to - from);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, around);
    words.setPosition(begin - from);
    const qsizetype wordStart =
        words.isAtBoundary() ? begin - from : std::max<qsizetype>(words.toPreviousBoundary(), 0);
    words.setPosition(end - from);
    qsizetype wordEnd = words.isAtBoundary() ? end - from : words.toNextBoundary();
    if (wordEnd < 0)
        wordEnd = around.size();
    return {bareLetters(around.sliced(wordStart, begin - from - wordStart)),
            bareLetters(around.sliced(end - from, wordEnd - (end - from)))};
}

// chars[begin, end) stands as a word: only letters that attach before a word lie before it in
// its word, and only a pronoun ending after it.
bool standsAsWord(QStringView chars, qsizetype begin, qsizetype end) {
    const Around around = lettersAround(chars, begin, end);
    return attachesBefore(around.before) && attachesAfter(around.after);
}

// The same for a word whose article lost its alef to ل: "للمطر" for "المطر", the match
// beginning at the article's ل; before it ل, after و or ف perhaps.
bool standsAsWordAfterLil(QStringView chars, qsizetype begin, qsizetype end) {
    const Around around = lettersAround(chars, begin, end);
    return (around.before == u"ل" || around.before == u"ول" || around.before == u"فل") &&
           attachesAfter(around.after);
}

} // namespace

FindResult arabicFind(QStringView chars, QStringView text, int start, int length, FindMode mode) {
    if (text.isEmpty() || start < 0 || length < 0 || start > chars.size())
        return {};
    // Everything below sees only the range's end, so no match reaches past it.
    const QStringView range = chars.first(std::min<qint64>(qint64(start) + length, chars.size()));
    if (mode.allForms)
        return findForm(chars, text, start, int(range.size()));
    const Letters letters = lettersOf(text);
    // A whole word typed with its article ("المطر") stands after ل without the article's alef
    // ("للمطر"): it is looked for from its ل on as well.
    Letters afterLil;
    if (mode.wholeWords && letters.size() > 2 && !letters[0].any && letters[0].letter == alef &&
        !letters[1].any && letters[1].letter == u'ل')
        afterLil.append(letters.constData() + 1, letters.size() - 1);
    for (qsizetype from = start; from < range.size(); ++from) {
        if (letters.front().matches(range[from])) {
            const qsizetype end = matchEnd(range, letters, from);
            if (end >= 0 && (!mode.wholeWords || standsAsWord(chars, from, end)))
                return {int(from), int(end - from)};
        }
        if (!afterLil.isEmpty() && afterLil.front().matches(range[from])) {
            const qsizetype end = matchEnd(range, afterLil, from);
            if (end >= 0 && standsAsWordAfterLil(chars, from, end))
                return {int(from), int(end - from)};
        }
    }
    return {};
}
