// SPDX-License-Identifier: MIT
#pragma once

// Reading bytes the way the rich-text control does, for the reader's tests.

#include "richtext/documentsink.h"
#include "richtext/loading.h"

#include <QTextDocument>
#include <memory>

inline std::unique_ptr<QTextDocument> readDocument(const QByteArray &bytes) {
    auto document = std::make_unique<QTextDocument>();
    DocumentSink sink(*document);
    readRichText(bytes, sink);
    return document;
}

// The document's characters, position for position, a paragraph break written as "\n".
inline QString documentText(const QTextDocument &document) {
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}
