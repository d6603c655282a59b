// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

// A chapter as its source gives it: blocks of runs, and an optional page header and footer.
struct Run {
    enum Kind { Plain, Bold, Italic, Symbol };
    Kind kind = Plain;
    QString text;   // for a symbol: the character it shows
    int symbol = 0; // for a symbol: its Windows-1256 code
};

struct Block {
    enum Kind { Heading, SubHeading, Paragraph };
    Kind kind = Paragraph;
    QList<Run> runs;
    QString text() const;
};

struct Chapter {
    QList<Block> blocks;
    QString header;
    QString footer;
    // The text a reader shows: one block a line, the header and footer left out.
    QString plainText() const;
    int wordCount() const;
};

// Reads the light markup of a chapter source; a fault is refused with the file and line.
Chapter parseChapter(const QString &source, const QString &file);
