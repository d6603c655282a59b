// SPDX-License-Identifier: MIT
#pragma once

#include "richtextsink.h"

#include <QTextCursor>

class QTextDocument;

// Writes what a reader reads into a document, one block per paragraph.
class DocumentSink : public RichTextSink {
public:
    explicit DocumentSink(QTextDocument &document);
    ~DocumentSink() override;

    void text(QStringView text, const QTextCharFormat &format) override;
    void paragraphEnd(const QTextBlockFormat &format, const QTextCharFormat &mark) override;
    void finish(const QTextBlockFormat &format, const QTextCharFormat &mark) override;

private:
    QTextCursor m_cursor;
};
