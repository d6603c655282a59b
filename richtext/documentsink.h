// SPDX-License-Identifier: MIT
#pragma once

#include "richtextsink.h"

#include <QTextCursor>
#include <array>
#include <memory>

class QTextDocument;

// Writes what a reader reads into a document, one block per paragraph; page headers and
// footers into the document's parts (DocumentParts). A run too long to lay out without a break
// point is given one (unbrokenruns.h).
class DocumentSink : public RichTextSink {
public:
    explicit DocumentSink(QTextDocument &document);
    ~DocumentSink() override;

    void text(QStringView text, const QTextCharFormat &format) override;
    void paragraphEnd(const QTextBlockFormat &format, const QTextCharFormat &mark) override;
    void finish(const QTextBlockFormat &format, const QTextCharFormat &mark) override;
    RichTextSink *pagePart(DocumentParts::Part part) override;
    void pageRules(bool titlePage, bool facingPages) override;

private:
    QTextDocument &m_document;
    QTextCursor m_cursor;
    qsizetype m_unbroken = 0; // the characters since the paragraph's last break point
    std::array<std::unique_ptr<DocumentSink>, DocumentParts::PartCount> m_parts;
};
