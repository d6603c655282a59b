// SPDX-License-Identifier: MIT
#include "markanchors.h"

#include "richtext/textanchor.h"

namespace {

// How many characters of a bookmark's line it quotes: enough words to know the line by.
constexpr int bookmarkWords = 48;

Mark markOf(QStringView chars, Mark::Kind kind, int chapter, TextSpan span) {
    Mark mark;
    mark.id = newMarkId();
    mark.kind = kind;
    mark.chapter = chapter;
    const TextQuote quote = quoteOf(chars, span, markContext);
    mark.position = std::clamp<int>(span.position, 0, int(chars.size()));
    mark.length = int(quote.exact.size());
    mark.exact = quote.exact;
    mark.prefix = quote.prefix;
    mark.suffix = quote.suffix;
    mark.made = QDateTime::currentDateTimeUtc();
    return mark;
}

} // namespace

Mark highlightOf(QStringView chars, int chapter, int position, int length, int colour,
                 const QString &note) {
    Mark mark = markOf(chars, Mark::Highlight, chapter, {position, length});
    mark.colour = std::clamp(colour, 0, markColours - 1);
    mark.note = note;
    return mark;
}

Mark bookmarkOf(QStringView chars, int chapter, int position) {
    return markOf(chars, Mark::Bookmark, chapter, firstWords(chars, position, bookmarkWords));
}

bool anchorMarks(QList<Mark> &marks, int chapter, QStringView chars) {
    bool changed = false;
    for (Mark &mark : marks) {
        if (mark.chapter != chapter)
            continue;
        const std::optional<TextSpan> now =
            findQuote(chars, {mark.position, mark.length}, {mark.exact, mark.prefix, mark.suffix});
        if (!now) {
            // Kept where it was, its words too, should they come back in a later edition.
            changed |= !mark.orphaned;
            mark.orphaned = true;
            continue;
        }
        if (!mark.orphaned && now->position == mark.position && now->length == mark.length)
            continue;
        // Moved onto its words as they stand now, so the next opening finds them in place.
        const TextQuote quote = quoteOf(chars, *now, markContext);
        mark.position = now->position;
        mark.length = now->length;
        mark.exact = quote.exact;
        mark.prefix = quote.prefix;
        mark.suffix = quote.suffix;
        mark.orphaned = false;
        changed = true;
    }
    return changed;
}
