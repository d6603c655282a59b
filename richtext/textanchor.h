// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// A passage of a text by the positions it covers (a text-position selector).
struct TextSpan {
    int position = 0;
    int length = 0;

    friend bool operator==(const TextSpan &, const TextSpan &) = default;
};

// A passage of a text by what it says (a text-quote selector): its words and the characters
// just before and after them.
struct TextQuote {
    QString exact;
    QString prefix;
    QString suffix;

    friend bool operator==(const TextQuote &, const TextQuote &) = default;
};

// The quote of `span` in `chars`, with up to `context` characters each side (fewer at the
// text's ends). A span reaching past the text is cut to it.
TextQuote quoteOf(QStringView chars, TextSpan span, int context);

// A bookmark's words: from `position` the first words of its line (paragraph), at most
// `most` characters, cut after a whole word where one ends. From an empty line, or white space,
// the words of the first line after it that has any.
TextSpan firstWords(QStringView chars, int position, int most);

// Where the quoted passage kept at `kept` stands now in `chars`, or none when it is gone.
// The kept position holds while the quote and its context stand there still; else the quote is
// found again, ignoring diacritics and tatweels as the reader's find does (on either side):
// with its whole context first, the match nearest the kept position (looked for around it
// before the whole text), then alone, where the most characters of its context still stand
// next to it (so the context decides between the quote's repeats), the nearest among equals.
std::optional<TextSpan> findQuote(QStringView chars, TextSpan kept, const TextQuote &quote);
