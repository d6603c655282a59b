// SPDX-License-Identifier: MIT
#include "textlines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Finds and walks the laid-out lines of a document. holding() and below() find a starting line,
// and next() and previous() step from it, crossing into the neighbouring paragraph at either end
// of a block. Every line is built here, from the block's top plus the line's offset within the
// block, so lines of different paragraphs compare directly. Paragraphs without lines, such as
// hidden ones, are stepped over, and an empty optional means there is no line left that way.
TextLine lineOf(const QTextBlock &block, int index) {
    const qreal blockTop = block.document()->documentLayout()->blockBoundingRect(block).top();
    const QTextLine line = block.layout()->lineAt(index);
    return {block, index, blockTop + line.y(), blockTop + line.y() + line.height()};
}

// Lays the paragraph out (the layout goes down to it) and tells whether it shows lines.
bool hasLines(const QTextBlock &block) {
    if (!block.isValid() || !block.isVisible())
        return false;
    block.document()->documentLayout()->blockBoundingRect(block);
    return block.layout()->lineCount() > 0;
}

std::optional<TextLine> firstFrom(QTextBlock block) {
    for (; block.isValid(); block = block.next()) {
        if (hasLines(block))
            return lineOf(block, 0);
    }
    return std::nullopt;
}

std::optional<TextLine> lastUpTo(QTextBlock block) {
    for (; block.isValid(); block = block.previous()) {
        if (hasLines(block))
            return lineOf(block, block.layout()->lineCount() - 1);
    }
    return std::nullopt;
}

} // namespace

int TextLine::start() const {
    return block.position() + block.layout()->lineAt(index).textStart();
}

namespace textlines {

std::optional<TextLine> holding(const QTextDocument &document, int position) {
    const QTextBlock block = document.findBlock(position);
    // A position in a hidden paragraph gives the first line of the next paragraph that shows
    // lines; an invalid block gives nothing.
    if (!hasLines(block))
        return firstFrom(block);
    // The layout counts from its paragraph's start, so the document position is made relative
    // first.
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    return lineOf(block, line.isValid() ? line.lineNumber() : 0);
}

std::optional<TextLine> below(const QTextDocument &document, qreal y) {
    // The layout's hit test finds a line near y quickly; the walk settles on the first line
    // whose bottom is below y, whatever spacing lies between paragraphs.
    const int near = document.documentLayout()->hitTest(QPointF(0, y), Qt::FuzzyHit);
    // The hit test gives -1 when it finds nothing; the walk then starts from the document's
    // beginning.
    std::optional<TextLine> line = holding(document, qMax(0, near));
    while (line && line->bottom <= y)
        line = next(*line);
    if (!line)
        return std::nullopt;
    // The hit may also lie too far down. With line bottoms at 40, 60 and 80 and y at 50, a start
    // on the third steps back to the second and stops there, as 40 is not below y.
    for (std::optional<TextLine> before = previous(*line); before && before->bottom > y;
         before = previous(*before))
        line = before;
    return line;
}

std::optional<TextLine> next(const TextLine &line) {
    if (line.index + 1 < line.block.layout()->lineCount())
        return lineOf(line.block, line.index + 1);
    return firstFrom(line.block.next());
}

std::optional<TextLine> previous(const TextLine &line) {
    if (line.index > 0)
        return lineOf(line.block, line.index - 1);
    return lastUpTo(line.block.previous());
}

std::optional<TextLine> last(const QTextDocument &document) {
    return lastUpTo(document.lastBlock());
}

} // namespace textlines
