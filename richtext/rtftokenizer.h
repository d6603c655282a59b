// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>

// One piece of RTF as the tokenizer hands it out.
struct RtfToken {
    enum Kind { End, GroupStart, GroupEnd, Word, Symbol, HexByte, Text };
    Kind kind = End;
    QByteArrayView bytes; // Word: the control word's name; Text: a run of text bytes
    bool hasParameter = false;
    int parameter = 0;
    char symbol = 0; // Symbol: the character after the backslash; HexByte: the byte
};

// Splits RTF bytes into groups, control words with their parameters, control symbols,
// \'hh bytes (a \' without two hex digits is the symbol ' alone) and runs of text. Line ends
// between tokens are not text and are dropped. Any bytes are accepted; every call consumes at least
// one byte until the end is reached.
class RtfTokenizer {
public:
    explicit RtfTokenizer(QByteArrayView data) : m_data(data) {}

    RtfToken next();
    // Steps over the binary data of \binN; false, without a step, when the data are shorter.
    bool skipBinary(qint64 count);

private:
    RtfToken control();

    QByteArrayView m_data;
    qsizetype m_at = 0;
};
