// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

class QPrinter;
class QString;
class QTextDocument;

// The rectangle every page is laid out in, in the printer's dots from the top-left corner of
// its printable area: left 100, top 100, right 4300, bottom 6400 (right and bottom exclusive).
// At 600 dpi it is a 7 x 10.5 inch block 1/6 inch in.
inline constexpr QRect PageRect(100, 100, 4300 - 100, 6400 - 100);

// Prints the document's whole text as one job titled `title` on the system's default printer,
// at 600 dpi on the printer's own paper and settings. The rich-text control prints the
// document it shows (RichEdit::document()).
void printRichText(const QTextDocument &document, const QString &title);

// The same on a printer of the caller's: page after page, each from where the last stopped,
// none after the last character; an empty text gives one empty page. A document with a page
// header or footer (DocumentParts) has them drawn in the block on every page, numbered from 1. Where PageRect reaches
// past the printable area the block ends at its edge, so no text falls off the paper.
// Pending input is handled between pages; a print started from there fails with "Printing in
// progress" and the running job goes on; a document deleted meanwhile ends the job there.
void printRichText(const QTextDocument &document, const QString &title, QPrinter &printer);
