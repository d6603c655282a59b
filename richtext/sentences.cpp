// SPDX-License-Identifier: MIT
#include "sentences.h"

#include <QStringList>

namespace {

constexpr char16_t tatweel = u'\u0640';

bool isBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

bool isTerminator(QChar c) {
    return c == u'.' || c == u'!' || c == u'?' || c == u'\u061F' || c == u'\u06D4' ||
           c == u'\u2026';
}

bool isCloser(QChar c) {
    return c == u'»' || c == u'"' || c == u'\'' || c == u')' || c == u']' || c == u'\u201D' ||
           c == u'\u2019' || c == u'\u203A';
}

// Diacritics and the tatweel belong to the letter they stand on.
bool isMark(QChar c) {
    return c.category() == QChar::Mark_NonSpacing || c == tatweel;
}

// The letters of the word that ends right before `at`, without its marks.
QString wordBefore(const QString &text, int from, int at) {
    QString word;
    for (int i = at - 1; i >= from; --i) {
        if (isMark(text[i]))
            continue;
        if (!text[i].isLetter())
            break;
        word.prepend(text[i]);
    }
    return word;
}

// A full stop that shortens a word or stands in a number rather than ending a sentence.
bool isAbbreviation(const QString &text, int from, int at, int to) {
    static const QStringList latin = {QStringLiteral("Mr"), QStringLiteral("Mrs"),
                                      QStringLiteral("Dr"), QStringLiteral("St"),
                                      QStringLiteral("Prof"), QStringLiteral("No"),
                                      QStringLiteral("vs")};
    if (text[at] != u'.')
        return false;
    if (at > from && at + 1 < to && text[at - 1].isDigit() && text[at + 1].isDigit())
        return true;
    const QString word = wordBefore(text, from, at);
    return word.size() == 1 || latin.contains(word);
}

// One sentence from `start` (not white space) on: where it ends, before any white space.
int sentenceEnd(const QString &text, int start, int to) {
    int quotes = 0;
    for (int i = start; i < to; ++i) {
        const QChar c = text[i];
        if (isBreak(c))
            return i;
        if (c == u'«')
            ++quotes;
        else if (c == u'»' && quotes > 0)
            --quotes;
        else if (quotes == 0 && isTerminator(c) && !isAbbreviation(text, start, i, to)) {
            int end = i + 1;
            while (end < to && (isTerminator(text[end]) || isCloser(text[end])))
                ++end;
            return end;
        }
    }
    return to;
}

} // namespace

QList<TextSpan> splitSentences(const QString &text, int from, int to) {
    QList<TextSpan> sentences;
    to = qMin(to, int(text.size()));
    int at = qMax(from, 0);
    while (at < to) {
        while (at < to && text[at].isSpace())
            ++at;
        if (at == to)
            break;
        const int end = sentenceEnd(text, at, to);
        int last = end;
        while (last > at && text[last - 1].isSpace())
            --last;
        sentences.append({at, last - at});
        at = end;
    }
    return sentences;
}
