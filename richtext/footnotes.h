// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTextFormat>

class QTextBlock;
class QTextDocument;

// Footnotes as the reader writes them: each note's mark in the text carries the note's number
// in FootnoteMarkProperty, and the note's own text, after the chapter, in FootnoteTextProperty.
inline constexpr int FootnoteMarkProperty = QTextFormat::UserProperty + 3;
inline constexpr int FootnoteTextProperty = QTextFormat::UserProperty + 4;

// The text of note `note` (from 1), its paragraphs apart by line breaks; empty when the
// document has no such note.
QString footnoteText(const QTextDocument &document, int note);

// The note whose text the paragraph holds, or 0.
int footnoteOf(const QTextBlock &block);

// Where the running text ends: the start of the notes after it (the paragraph of the rule above
// them, when it is there), or the document's end when it has none.
int runningTextEnd(const QTextDocument &document);

// The number of the note whose mark stands at the position or just before it, or 0.
int footnoteAt(const QTextDocument &document, int position);
