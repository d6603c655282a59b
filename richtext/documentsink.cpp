// SPDX-License-Identifier: MIT
#include "documentsink.h"

#include <QTextDocument>

DocumentSink::DocumentSink(QTextDocument &document) : m_cursor(&document) {
    m_cursor.beginEditBlock();
}

DocumentSink::~DocumentSink() {
    m_cursor.endEditBlock();
}

void DocumentSink::text(QStringView text, const QTextCharFormat &format) {
    m_cursor.insertText(text.toString(), format);
}

void DocumentSink::paragraphEnd(const QTextBlockFormat &format, const QTextCharFormat &mark) {
    finish(format, mark);
    m_cursor.insertBlock(format, mark);
}

void DocumentSink::finish(const QTextBlockFormat &format, const QTextCharFormat &mark) {
    m_cursor.setBlockFormat(format);
    m_cursor.setBlockCharFormat(mark);
}
