// SPDX-License-Identifier: MIT
#include "headerfooter.h"

#include "richtext/documentparts.h"
#include "richtext/pageformatter.h"

#include <QPainter>
#include <QTextDocument>

namespace {

constexpr int gapsPerInch = 6;   // a sixth of an inch between a header or footer and the text
constexpr int largestShare = 4;  // neither takes more than a quarter of the block

// Draws the part at the block's top (or its foot) and returns the height it took, gap included.
int drawPart(QPainter &painter, const QTextDocument *part, int page, const QRect &block,
             bool atFoot) {
    if (!part || part->isEmpty())
        return 0;
    const std::unique_ptr<QTextDocument> numbered = DocumentParts::numbered(*part, page);
    PageFormatter formatter;
    const int height =
        qMin(formatter.height(*numbered, *painter.device(), block.width()), block.height() / largestShare);
    const int top = atFoot ? block.bottom() + 1 - height : block.top();
    formatter.formatRange(*numbered, painter, 0, QRect(block.left(), top, block.width(), height));
    return height + painter.device()->logicalDpiY() / gapsPerInch;
}

} // namespace

HeaderFooter::HeaderFooter(const QTextDocument &body) : m_parts(DocumentParts::of(body)) {}

QRect HeaderFooter::draw(QPainter &painter, int page, const QRect &block) const {
    if (!m_parts)
        return block;
    QRect text = block;
    text.setTop(block.top() + drawPart(painter, m_parts->header(page), page, block, false));
    text.setBottom(block.bottom() - drawPart(painter, m_parts->footer(page), page, block, true));
    return text;
}
