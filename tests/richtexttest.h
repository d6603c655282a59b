// SPDX-License-Identifier: MIT
#pragma once

// Reading bytes the way the rich-text control does (readDocument), for the reader's tests.

#include "richtext/loading.h"

#include <QTextDocument>
#include <memory>

// The document's characters, position for position, a paragraph break written as "\n".
inline QString documentText(const QTextDocument &document) {
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}
