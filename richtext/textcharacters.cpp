// SPDX-License-Identifier: MIT
#include "textcharacters.h"

// Builds the kept text in a second string, one UTF-16 unit at a time, and then replaces the
// original; a surrogate pair is copied in one step, so that its low half is not met alone and
// replaced.
void keepTextCharacters(QString &text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        const bool control = (u < 0x20 && u != u'\t') || (u >= 0x7F && u <= 0x9F);
        if (control || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC)
            continue;
        if (u == 0x2029) {
            out += QChar(QChar::LineSeparator);
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (c.isSurrogate()) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += c;
        }
    }
    text = out;
}
