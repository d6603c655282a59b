// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRect>
#include <QTextBlock>
#include <memory>

class QPaintDevice;
class QPainter;
class QTextDocument;

// Lays a document out on pages: from a position into a rectangle of a page, at the paint
// device's own resolution, the lines set exactly as on screen (right-to-left paragraphs
// included) and scaled to the device. The layout for one width is kept from page to page
// until the document or the width changes; a formatter lives for one job.
class PageFormatter {
public:
    PageFormatter();
    ~PageFormatter();

    // Draws the lines from the one holding `start` that fit whole into `rect` (in the
    // device's pixels) and returns the position of the first character that did not fit,
    // or -1 when the text ran out. When not even one line fits, nothing is drawn and
    // `start` comes back.
    int formatRange(const QTextDocument &document, QPainter &painter, int start, const QRect &rect);
    // The height in the device's pixels the whole text takes at `width` of them.
    int height(const QTextDocument &document, const QPaintDevice &device, int width);

private:
    void layOut(const QTextDocument &document, qreal width);
    QPointF origin(const QTextBlock &block) const;
    void drawLines(QPainter &painter, QTextBlock block, int line, const QTextBlock &last,
                   int lastLine);
    void drawRule(QPainter &painter, const QTextBlock &block);

    QImage m_screen; // stands for the screen the layout is made for: 96 dots an inch
    std::unique_ptr<QTextDocument> m_layout;
    const QTextDocument *m_source = nullptr;
    int m_revision = -1;
    qreal m_width = -1;
};
