// SPDX-License-Identifier: MIT
#pragma once

#include "documentparts.h"

#include <QColor>
#include <QList>
#include <QStringView>
#include <QTextBlockFormat>
#include <QTextCharFormat>

// A table row as its definition gives it: its cells from the start side, lengths in pixels.
struct TableRowFormat {
    struct Border {
        qreal width = 0; // 0: none
        QColor colour;   // invalid: the text's
    };
    struct Cell {
        qreal width = 0;
        Border top, left, bottom, right;
        QColor shading; // invalid: none
        bool mergesWithPrevious = false; // \clmrg: part of the cell before it
        bool mergesWithAbove = false;    // \clvmrg: part of the cell above it
    };
    QList<Cell> cells;
    bool rightToLeft = false; // the first cell on the right
};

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
    // Gives the current paragraph its format without opening another: the last paragraph, or
    // the one before a change of depth.
    virtual void finish(const QTextBlockFormat &format, const QTextCharFormat &mark) = 0;
    // Tables. What follows stands `depth` tables deep (0: in none), in the current cell of the
    // innermost table: a table opens where none is at that depth, and a deeper one closes.
    virtual void paragraphDepth(int /*depth*/) {}
    // Ends the current paragraph and the cell it stands in.
    virtual void cellEnd(const QTextBlockFormat &format, const QTextCharFormat &mark) {
        paragraphEnd(format, mark);
    }
    // Ends the innermost table's row; its cells take the row's format.
    virtual void rowEnd(const TableRowFormat &) {}
    // The row definition in force, as it stands before a row's cells: a row of the outermost
    // table that opens under a right-to-left one is laid out from the right.
    virtual void rowDefinition(const TableRowFormat &) {}
    // Where the text of a page header or footer goes, or nullptr where this sink keeps none
    // (or has this one already): the part is read and dropped.
    virtual RichTextSink *pagePart(DocumentParts::Part) { return nullptr; }
    // Which part serves which page, as the file states it; said once the parts are read.
    virtual void pageRules(bool /*titlePage*/, bool /*facingPages*/) {}
};
