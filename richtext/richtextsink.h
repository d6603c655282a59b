// SPDX-License-Identifier: MIT
#pragma once

#include "documentparts.h"

#include <QStringView>
#include <QTextBlockFormat>
#include <QTextCharFormat>

// Where a reader writes the text it reads: runs of text with their character format, and
// paragraph marks with the paragraph's format. The text of a run never holds a paragraph
// break; a document always has at least one paragraph, the last one closed by finish().
class RichTextSink {
public:
    virtual ~RichTextSink() = default;
    // Appends text to the current paragraph.
    virtual void text(QStringView text, const QTextCharFormat &format) = 0;
    // Ends the current paragraph (its format, and that of its mark) and begins the next.
    virtual void paragraphEnd(const QTextBlockFormat &format, const QTextCharFormat &mark) = 0;
    // Gives the last paragraph its format; nothing follows.
    virtual void finish(const QTextBlockFormat &format, const QTextCharFormat &mark) = 0;
    // Where the text of a page header or footer goes, or nullptr where this sink keeps none
    // (or has this one already): the part is read and dropped.
    virtual RichTextSink *pagePart(DocumentParts::Part) { return nullptr; }
    // Which part serves which page, as the file states it; said once the parts are read.
    virtual void pageRules(bool /*titlePage*/, bool /*facingPages*/) {}
};
