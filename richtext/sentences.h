// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

// A run of positions in a text: its start and how many positions it covers.
struct TextSpan {
    int start = 0;
    int length = 0;
    int end() const { return start + length; }
    bool operator==(const TextSpan &) const = default;
};

// The sentences of text[from, to), in order, each without the white space around it. A
// sentence ends after a full stop, "!", "?", the Arabic question mark and full stop or an
// ellipsis, together with the marks and closing quotes or brackets right after it, and at
// every line or paragraph break. The Arabic comma and semicolon do not end one; nor does a
// full stop after a one-letter word or a known Latin abbreviation, or between digits, nor any
// mark inside a «…» quotation, which stays with the sentence it stands in.
QList<TextSpan> splitSentences(const QString &text, int from, int to);
