// SPDX-License-Identifier: MIT
#include "hitcontext.h"

namespace {

// Paragraph breaks count as sentence ends, so the walk back from a hit stops at them too.
bool endsSentence(QChar c) {
    return c == u'.' || c == u'!' || c == u'?' || c == u'؟' || c == QChar::ParagraphSeparator ||
           c == u'\n' || c == QChar::LineSeparator;
}

bool breaksParagraph(QChar c) {
    return c == QChar::ParagraphSeparator || c == u'\n' || c == QChar::LineSeparator;
}

} // namespace

// One and two are said without a numeral. Otherwise the last two digits choose the noun: 103 takes
// the plural, 111 the accusative, and 0, 100 or 102 the singular.
QString counted(int n, const QString &one, const QString &two, const QString &singular,
                const QString &plural, const QString &accusative) {
    if (n == 1)
        return one;
    if (n == 2)
        return two;
    const int tens = n % 100;
    const QString &noun = tens >= 3 && tens <= 10 ? plural : tens >= 11 ? accusative : singular;
    return QString::number(n) + u' ' + noun;
}

HitExcerpt hitExcerpt(const QString &text, int start, int length, int reach) {
    // Positions outside the text are clamped, giving an empty hit instead of an index out of
    // range.
    start = qBound(0, start, int(text.size()));
    const int end = qBound(start, start + length, int(text.size()));

    int from = start;
    while (from > 0 && !endsSentence(text[from - 1]))
        --from;
    bool cutBefore = false;
    // With reach 10, a hit at 50 and a sentence from 20, the cut falls at 40 and moves past a
    // space at 43 to 44. With no space before the hit it stays at 40, even inside a word.
    if (start - from > reach) {
        from = start - reach;
        const int space = text.indexOf(u' ', from);
        if (space >= 0 && space < start)
            from = space + 1;
        cutBefore = true;
    }
    while (from < start && text[from].isSpace())
        ++from;

    int to = end;
    while (to < text.size() && !breaksParagraph(text[to]) && !endsSentence(text[to]))
        ++to;
    if (to < text.size() && !breaksParagraph(text[to]))
        ++to; // the sentence's own mark
    bool cutAfter = false;
    if (to - end > reach) {
        to = end + reach;
        const int space = text.lastIndexOf(u' ', to);
        // A space directly after the hit is passed over, since cutting there would leave nothing
        // behind it.
        if (space > end)
            to = space;
        cutAfter = true;
    }
    const QString ellipsis(QChar(0x2026));
    return {(cutBefore ? ellipsis : QString()) + text.mid(from, start - from),
            text.mid(start, end - start),
            text.mid(end, to - end) + (cutAfter ? ellipsis : QString())};
}

// Each part is escaped by itself, so a < or & in the text shows as typed and only the tags added
// here act as markup.
QString excerptHtml(const HitExcerpt &excerpt) {
    return QStringLiteral("<p dir=\"rtl\">") + excerpt.before.toHtmlEscaped() +
           QStringLiteral("<b>") + excerpt.hit.toHtmlEscaped() + QStringLiteral("</b>") +
           excerpt.after.toHtmlEscaped() + QStringLiteral("</p>");
}

// The chapters' dual differs in case from the hits' because it follows a preposition.
QString hitCountText(int hits, int chapters) {
    return counted(hits, QStringLiteral("نتيجة واحدة"), QStringLiteral("نتيجتان"),
                   QStringLiteral("نتيجة"), QStringLiteral("نتائج"), QStringLiteral("نتيجة")) +
           QStringLiteral(" في ") +
           counted(chapters, QStringLiteral("فصل واحد"), QStringLiteral("فصلين"),
                   QStringLiteral("فصل"), QStringLiteral("فصول"), QStringLiteral("فصلًا"));
}
