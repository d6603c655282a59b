// SPDX-License-Identifier: MIT
#pragma once

#include <QTextDocument>
#include <optional>

// The line spacing a view sets a document in, apart from the book's own: each paragraph's line
// pitch a multiple of its own type size (1.8: a line 1.8 times as tall as its letters' size),
// whatever its face's natural line height. The book's spacing is kept in each paragraph's format
// beside the view's and comes back with none, so a copy made for printing is set as the book is.
// The characters and their positions do not change; the document's signals stay quiet (a change
// of spacing is not a change of text).
void setViewSpacing(QTextDocument &document, std::optional<qreal> pitch);
// The spacing the document is set in now; none: the book's own.
std::optional<qreal> viewSpacing(const QTextDocument &document);
