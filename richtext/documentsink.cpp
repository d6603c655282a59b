// SPDX-License-Identifier: MIT
#include "documentsink.h"

#include "unbrokenruns.h"

#include <QTextDocument>

DocumentSink::DocumentSink(QTextDocument &document) : m_document(document), m_cursor(&document) {
    m_cursor.beginEditBlock();
}

DocumentSink::~DocumentSink() {
    for (auto &part : m_parts)
        part.reset(); // each ends its own edit block before the body's
    m_cursor.endEditBlock();
}

RichTextSink *DocumentSink::pagePart(DocumentParts::Part part) {
    if (m_parts[part])
        return nullptr;
    m_parts[part] = std::make_unique<DocumentSink>(DocumentParts::on(m_document).make(part));
    return m_parts[part].get();
}

void DocumentSink::pageRules(bool titlePage, bool facingPages) {
    DocumentParts &parts = DocumentParts::on(m_document);
    parts.setTitlePage(titlePage);
    parts.setFacingPages(facingPages);
}

void DocumentSink::text(QStringView text, const QTextCharFormat &format) {
    m_cursor.insertText(breakUnbrokenRuns(text, m_unbroken), format);
}

void DocumentSink::paragraphEnd(const QTextBlockFormat &format, const QTextCharFormat &mark) {
    finish(format, mark);
    m_cursor.insertBlock(format, mark);
    m_unbroken = 0;
}

void DocumentSink::finish(const QTextBlockFormat &format, const QTextCharFormat &mark) {
    m_cursor.setBlockFormat(format);
    m_cursor.setBlockCharFormat(mark);
}
