// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTextFormat>

class QTextDocument;

// Footnotes as the reader writes them: each note's mark in the text carries the note's number
// in FootnoteMarkProperty, and the note's own text, after the chapter, in FootnoteTextProperty.
inline constexpr int FootnoteMarkProperty = QTextFormat::UserProperty + 3;
inline constexpr int FootnoteTextProperty = QTextFormat::UserProperty + 4;

// The text of note `note` (from 1), its paragraphs apart by line breaks; empty when the
// document has no such note.
QString footnoteText(const QTextDocument &document, int note);

// The number of the note whose mark stands at the position or just before it, or 0.
int footnoteAt(const QTextDocument &document, int position);
