// SPDX-License-Identifier: MIT
#include "textanchor.h"

#include "arabicfind.h"
#include "arabicmarks.h"
#include "attachedletters.h"

#include <QChar>
#include <algorithm>
#include <cstdlib>

namespace {

// How far from the kept position the quote is looked for with its context before the whole
// text is: a new edition mostly moves a passage by a paragraph or a page written before it.
constexpr int nearReaches[] = {512, 8192};

// The end of `letters` letters walked from `at`, each with the marks that stand on it.
qsizetype walkLetters(QStringView chars, qsizetype at, qsizetype letters) {
    for (; letters > 0 && at < chars.size(); --letters) {
        ++at;
        while (at < chars.size() && isPassedOver(chars[at]))
            ++at;
    }
    return at;
}

// How many letters of `prefix`, from its end, stand just before `at`, and of `suffix`, from
// its start, just from `end`; the marks in the text passed over.
int contextMatched(QStringView chars, qsizetype at, qsizetype end, QStringView prefix,
                   QStringView suffix) {
    int matched = 0;
    for (qsizetype p = prefix.size() - 1, c = at - 1; p >= 0; --p, --c) {
        while (c >= 0 && isPassedOver(chars[c]))
            --c;
        if (c < 0 || chars[c] != prefix[p])
            break;
        ++matched;
    }
    for (qsizetype s = 0, c = end; s < suffix.size(); ++s, ++c) {
        while (c < chars.size() && isPassedOver(chars[c]))
            ++c;
        if (c >= chars.size() || chars[c] != suffix[s])
            break;
        ++matched;
    }
    return matched;
}

// Whether a character is part of what a line says: not white space, a paragraph's or a line's
// end, nor a table's frame or an object the document holds in place of a character.
bool showsAWord(QChar c) {
    const char16_t u = c.unicode();
    return !c.isSpace() && u != 0xFDD0 && u != 0xFDD1 && u != QChar::ObjectReplacementCharacter;
}

qint64 distance(qsizetype position, int kept) {
    return std::abs(qint64(position) - kept);
}

// The match of `text` within positions from … from + length of `chars` whose start lies
// nearest to `kept`.
std::optional<FindResult> nearestHit(QStringView chars, QStringView text, int from, int length,
                                     int kept) {
    std::optional<FindResult> nearest;
    for (FindResult hit = arabicFind(chars, text, from, length); hit.start >= 0;
         hit = arabicFind(chars, text, hit.start + 1, from + length - hit.start - 1)) {
        if (!nearest || distance(hit.start, kept) < distance(nearest->start, kept))
            nearest = hit;
        else
            break; // the hits only go further from here on
    }
    return nearest;
}

} // namespace

TextQuote quoteOf(QStringView chars, TextSpan span, int context) {
    const qsizetype begin = std::clamp<qsizetype>(span.position, 0, chars.size());
    const qsizetype end = std::clamp<qsizetype>(qint64(begin) + span.length, begin, chars.size());
    const qsizetype before = std::max<qsizetype>(begin - context, 0);
    const qsizetype after = std::min<qsizetype>(end + context, chars.size());
    return {chars.sliced(begin, end - begin).toString(),
            chars.sliced(before, begin - before).toString(),
            chars.sliced(end, after - end).toString()};
}

TextSpan firstWords(QStringView chars, int position, int most) {
    qsizetype begin = std::clamp<qsizetype>(position, 0, chars.size());
    while (begin < chars.size() && !showsAWord(chars[begin]))
        ++begin;
    qsizetype end = begin;
    while (end < chars.size() && end - begin < most && chars[end] != QChar::ParagraphSeparator &&
           chars[end] != QChar::LineSeparator && chars[end] != u'\n')
        ++end;
    // Cut after the last whole word when the line goes on past the words taken.
    if (end < chars.size() && end - begin == most && !chars[end].isSpace()) {
        qsizetype cut = end;
        while (cut > begin && !chars[cut - 1].isSpace())
            --cut;
        if (cut > begin)
            end = cut;
    }
    while (end > begin && chars[end - 1].isSpace())
        --end;
    return {int(begin), int(end - begin)};
}

std::optional<TextSpan> findQuote(QStringView chars, TextSpan kept, const TextQuote &quote) {
    if (quote.exact.isEmpty())
        return std::nullopt;
    // The quote and its context where they were: the text did not change around them.
    const qint64 from = qint64(kept.position) - quote.prefix.size();
    if (from >= 0 && kept.length == quote.exact.size() &&
        from + quote.prefix.size() + quote.exact.size() + quote.suffix.size() <= chars.size() &&
        chars.sliced(from, quote.prefix.size()) == quote.prefix &&
        chars.sliced(kept.position, kept.length) == quote.exact &&
        chars.sliced(kept.position + kept.length, quote.suffix.size()) == quote.suffix)
        return kept;

    // Letters against letters: the marks neither the quote nor the text is held to.
    const QString exact = bareLetters(quote.exact);
    const QString prefix = bareLetters(quote.prefix);
    const QString suffix = bareLetters(quote.suffix);
    if (exact.isEmpty())
        return std::nullopt;
    const auto spanOfExact = [&](FindResult whole) {
        const qsizetype at = walkLetters(chars, whole.start, prefix.size());
        return TextSpan{int(at), int(walkLetters(chars, at, exact.size()) - at)};
    };

    // The quote with its context: near the kept position, else anywhere; the nearest.
    const QString withContext = prefix + exact + suffix;
    std::optional<FindResult> whole;
    for (const int reach : nearReaches) {
        const int from = std::max(kept.position - reach, 0);
        whole = nearestHit(chars, withContext, from, kept.position - from + kept.length + reach,
                           kept.position);
        if (whole)
            break;
    }
    if (!whole)
        whole = nearestHit(chars, withContext, 0, int(chars.size()), kept.position);
    if (whole)
        return spanOfExact(*whole);

    // The quote alone: where most of its context still stands by it, the nearest among equals.
    std::optional<TextSpan> best;
    int bestMatched = -1;
    for (FindResult hit = arabicFind(chars, exact, 0, int(chars.size())); hit.start >= 0;
         hit = arabicFind(chars, exact, hit.start + 1, int(chars.size()))) {
        const int matched = contextMatched(chars, hit.start, qsizetype(hit.start) + hit.length,
                                           prefix, suffix);
        if (matched > bestMatched ||
            (matched == bestMatched &&
             distance(hit.start, kept.position) < distance(best->position, kept.position))) {
            bestMatched = matched;
            best = TextSpan{hit.start, hit.length};
        }
    }
    return best;
}
