// SPDX-License-Identifier: MIT
#include "rtftokenizer.h"

#include <climits>

namespace {

// Cuts RTF bytes into tokens in one forward pass. next() chooses by the byte at m_at and leaves a
// backslash to control(); skipBinary() moves the same position, so it has to be called before the
// next token is read. Word and Text tokens are views into the input, which must outlive them.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool endsText(char c) {
    return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n';
}

} // namespace

RtfToken RtfTokenizer::next() {
    while (m_at < m_data.size()) {
        const char c = m_data[m_at];
        switch (c) {
        case '{':
            ++m_at;
            return {RtfToken::GroupStart, {}};
        case '}':
            ++m_at;
            return {RtfToken::GroupEnd, {}};
        case '\\':
            return control();
        case '\r':
        case '\n':
            ++m_at;
            continue;
        default: {
            const qsizetype start = m_at;
            // The cases above have taken every byte that ends text, so this run holds at least one
            // byte.
            while (m_at < m_data.size() && !endsText(m_data[m_at]))
                ++m_at;
            RtfToken text{RtfToken::Text, {}};
            text.bytes = m_data.sliced(start, m_at - start);
            return text;
        }
        }
    }
    return {};
}

bool RtfTokenizer::skipBinary(qint64 count) {
    // Comparing with what is left, before narrowing, avoids overflow; a zero or negative count
    // succeeds without a step.
    if (count > m_data.size() - m_at)
        return false;
    if (count > 0)
        m_at += qsizetype(count);
    return true;
}

// A backslash: a control word (letters, an optional signed number, an optional space that
// belongs to it), a \'hh byte, or a control symbol.
RtfToken RtfTokenizer::control() {
    ++m_at;
    if (m_at >= m_data.size())
        return {};
    const char c = m_data[m_at];
    if (isLetter(c)) {
        const qsizetype start = m_at;
        while (m_at < m_data.size() && isLetter(m_data[m_at]))
            ++m_at;
        RtfToken word{RtfToken::Word, {}};
        word.bytes = m_data.sliced(start, m_at - start);
        // A minus counts only before a digit: \li-360 gives -360, while in \b-x the "-x" becomes
        // text.
        const bool negative =
            m_at + 1 < m_data.size() && m_data[m_at] == '-' && isDigit(m_data[m_at + 1]);
        if (negative)
            ++m_at;
        qint64 value = 0;
        while (m_at < m_data.size() && isDigit(m_data[m_at])) {
            word.hasParameter = true;
            // Once past INT_MAX the value stops growing, so it cannot overflow qint64, but the
            // remaining digits are still consumed.
            if (value <= INT_MAX)
                value = value * 10 + (m_data[m_at] - '0');
            ++m_at;
        }
        value = qMin<qint64>(value, INT_MAX);
        word.parameter = int(negative ? -value : value);
        // One space belongs to the word; a second one is text.
        if (m_at < m_data.size() && m_data[m_at] == ' ')
            ++m_at;
        return word;
    }
    ++m_at;
    // \'e9 gives 14 * 16 + 9 = 233.
    if (c == '\'' && m_at + 1 < m_data.size() && hexValue(m_data[m_at]) >= 0 &&
        hexValue(m_data[m_at + 1]) >= 0) {
        RtfToken byte{RtfToken::HexByte, {}};
        byte.symbol = char(hexValue(m_data[m_at]) * 16 + hexValue(m_data[m_at + 1]));
        m_at += 2;
        return byte;
    }
    // An escaped brace ends up here as a symbol, so it does not open or close a group.
    RtfToken symbol{RtfToken::Symbol, {}};
    symbol.symbol = c;
    return symbol;
}
