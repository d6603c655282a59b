// SPDX-License-Identifier: MIT
#include "pageformatter.h"

#include "viewspacing.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

namespace {

constexpr qreal screenDpi = 96;
constexpr int dotsPerMetreAt96Dpi = 3780;

} // namespace

PageFormatter::PageFormatter() : m_screen(1, 1, QImage::Format_RGB32) {
    m_screen.setDotsPerMeterX(dotsPerMetreAt96Dpi);
    m_screen.setDotsPerMeterY(dotsPerMetreAt96Dpi);
}

PageFormatter::~PageFormatter() = default;

void PageFormatter::layOut(const QTextDocument &document, qreal width) {
    if (m_layout && m_source == &document && m_revision == document.revision() && m_width == width)
        return;
    m_layout.reset(document.clone());
    setViewSpacing(*m_layout, std::nullopt); // the page is set in the book's spacing
    m_layout->setDocumentMargin(0);
    m_layout->documentLayout()->setPaintDevice(&m_screen);
    m_layout->setTextWidth(width);
    m_layout->documentLayout()->documentSize(); // lays the whole text out
    m_source = &document;
    m_revision = document.revision();
    m_width = width;
}

int PageFormatter::height(const QTextDocument &document, const QPaintDevice &device, int width) {
    layOut(document, width / (device.logicalDpiX() / screenDpi));
    return qCeil(m_layout->size().height() * device.logicalDpiY() / screenDpi);
}

int PageFormatter::formatRange(const QTextDocument &document, QPainter &painter, int start,
                               const QRect &rect) {
    const QPaintDevice *device = painter.device();
    const qreal scaleX = device->logicalDpiX() / screenDpi;
    const qreal scaleY = device->logicalDpiY() / screenDpi;
    layOut(document, rect.width() / scaleX);
    const int length = m_layout->characterCount() - 1;
    if (start >= length)
        return -1;
    start = qMax(0, start);
    const qreal height = rect.height() / scaleY;

    // The lines that fit, block by block: the first one's block and line, then the last.
    QTextBlock block = m_layout->findBlock(start);
    int line = qMax(0, block.layout()->lineForTextPosition(start - block.position()).lineNumber());
    const QTextBlock first = block;
    const int firstLine = line;
    const qreal top = origin(block).y() + block.layout()->lineAt(line).y();
    qreal bottom = top;
    int next = -1;
    QTextBlock last;
    int lastLine = -1;
    for (; block.isValid(); block = block.next(), line = 0) {
        const QTextLayout *layout = block.layout();
        for (; line < layout->lineCount(); ++line) {
            const QTextLine textLine = layout->lineAt(line);
            const qreal lineBottom = origin(block).y() + textLine.y() + textLine.height();
            if (lineBottom - top > height) {
                next = block.position() + textLine.textStart();
                break;
            }
            bottom = lineBottom;
            last = block;
            lastLine = line;
        }
        if (next >= 0)
            break;
    }
    if (bottom == top)
        return start;

    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(scaleX, scaleY);
    painter.translate(0, -top);
    painter.setClipRect(QRectF(0, top, rect.width() / scaleX, bottom - top));
    painter.setPen(Qt::black);
    drawLines(painter, first, firstLine, last, lastLine);
    painter.restore();
    return next;
}

// Draws each line of the range once, and nothing of the lines before or after it: the whole
// layout drawn under a clip would put those in a PDF's text layer out of sight.
void PageFormatter::drawLines(QPainter &painter, QTextBlock block, int line, const QTextBlock &last,
                              int lastLine) {
    for (;; block = block.next(), line = 0) {
        const QTextLayout *layout = block.layout();
        const int end = block == last ? lastLine + 1 : layout->lineCount();
        for (; line < end; ++line)
            layout->lineAt(line).draw(&painter, origin(block));
        if (end == layout->lineCount())
            drawRule(painter, block);
        if (block == last)
            break;
    }
}

// A block's lines stand relative to its layout's position, and in a table cell that position
// is the cell's own: the block's box in the whole layout places them on the page.
QPointF PageFormatter::origin(const QTextBlock &block) const {
    return m_layout->documentLayout()->blockBoundingRect(block).topLeft();
}

// A paragraph that closes with a horizontal rule (the one above a chapter's notes) gets it
// under its last line, across the text's width.
void PageFormatter::drawRule(QPainter &painter, const QTextBlock &block) {
    const QTextBlockFormat format = block.blockFormat();
    if (!format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
        return;
    const QRectF box = m_layout->documentLayout()->blockBoundingRect(block);
    const qreal y = box.bottom() - format.bottomMargin() / 2;
    painter.drawLine(QLineF(box.left(), y, box.right(), y));
}
