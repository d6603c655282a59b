// SPDX-License-Identifier: MIT
#pragma once

#include <QTextBlock>
#include <optional>

class QTextDocument;

// One line of a laid-out document, where it lies from the top of the document.
struct TextLine {
    QTextBlock block;
    int index = 0; // the line's number within its paragraph
    qreal top = 0; // in the document's coordinates
    qreal bottom = 0;

    // The position of its first character.
    int start() const;
};

// The lines of a document in the order they are laid out (top to bottom: the documents the
// control shows hold paragraphs only, no tables or frames). Asking for a line lays the
// document out down to it.
namespace textlines {

// The first line that reaches below y: the line that y cuts, or the first one after y.
std::optional<TextLine> below(const QTextDocument &document, qreal y);
// The line holding the position.
std::optional<TextLine> holding(const QTextDocument &document, int position);
std::optional<TextLine> next(const TextLine &line);
std::optional<TextLine> previous(const TextLine &line);
// The document's last line.
std::optional<TextLine> last(const QTextDocument &document);

} // namespace textlines
