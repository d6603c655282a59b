// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QTextCharFormat>

class RichEdit;

// The character formats the book's chapters are written in, as the builder writes them: the
// body in the book face, its bold and italic, the two heading sizes (bold), and Latin words,
// plain, bold and italic, in the Latin font.
QList<QTextCharFormat> chapterFormats();

// Lays out, off screen and for the view's device, a few lines of Arabic, Latin and digits in
// each of the chapters' formats over the view's own font, so that the faces are matched, opened
// and shaped once before the first chapter is; the view itself is left alone.
void warmUpText(const RichEdit &view);
