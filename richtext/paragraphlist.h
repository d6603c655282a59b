// SPDX-License-Identifier: MIT
#pragma once

#include "richtextsink.h"

#include <QStringList>

// Keeps only the text of each paragraph, one string a paragraph.
class ParagraphList : public RichTextSink {
public:
    void text(QStringView text, const QTextCharFormat &) override { m_paragraphs.last() += text; }
    void paragraphEnd(const QTextBlockFormat &, const QTextCharFormat &) override {
        m_paragraphs.append(QString());
    }
    void finish(const QTextBlockFormat &, const QTextCharFormat &) override {}

    const QStringList &paragraphs() const { return m_paragraphs; }

private:
    QStringList m_paragraphs{QString()};
};
