// SPDX-License-Identifier: MIT
#include "pageformatter.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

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
    m_layout->setDocumentMargin(0);
    m_layout->documentLayout()->setPaintDevice(&m_screen);
    m_layout->setTextWidth(width);
    m_layout->documentLayout()->documentSize(); // lays the whole text out
    m_source = &document;
    m_revision = document.revision();
    m_width = width;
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

    QTextBlock block = m_layout->findBlock(start);
    int line = block.layout()->lineForTextPosition(start - block.position()).lineNumber();
    const qreal top = block.layout()->position().y() + block.layout()->lineAt(qMax(0, line)).y();
    qreal bottom = top;
    int next = -1;
    for (line = qMax(0, line); block.isValid(); block = block.next(), line = 0) {
        const QTextLayout *layout = block.layout();
        for (; line < layout->lineCount(); ++line) {
            const QTextLine textLine = layout->lineAt(line);
            const qreal lineBottom = layout->position().y() + textLine.y() + textLine.height();
            if (lineBottom - top > height) {
                next = block.position() + textLine.textStart();
                break;
            }
            bottom = lineBottom;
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
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, top, rect.width() / scaleX, bottom - top);
    context.palette.setColor(QPalette::Text, Qt::black);
    painter.setClipRect(context.clip);
    m_layout->documentLayout()->draw(&painter, context);
    painter.restore();
    return next;
}
