// SPDX-License-Identifier: MIT
#include "pageformatter.h"

#include "decorations.h"
#include "footnotes.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QtMath>

namespace {

constexpr qreal screenDpi = 96;
constexpr int dotsPerMetreAt96Dpi = 3780;
constexpr qreal separatorHeight = 16; // the space of the rule above a page's notes: a sixth of an inch
constexpr qreal tableReach = 8;       // how far a table's borders may stand past its lines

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
    findNotes();
}

// The notes follow the running text, after the paragraph that carries the rule above them
// on screen: their lines, and for each note the end of its lines.
void PageFormatter::findNotes() {
    m_textEnd = QTextBlock();
    m_noteLines.clear();
    m_noteEnds.clear();
    const int end = runningTextEnd(*m_layout);
    if (end >= m_layout->characterCount() - 1)
        return;
    m_textEnd = m_layout->findBlock(end);
    QTextBlock block = m_textEnd;
    while (block.isValid() && footnoteOf(block) == 0) // the rule's paragraph
        block = block.next();
    for (int note = 0; block.isValid(); block = block.next()) {
        if (const int own = footnoteOf(block)) // a paragraph without text belongs to the note before
            note = own;
        const QTextLayout *layout = block.layout();
        const qreal y = origin(block).y();
        for (int line = 0; line < layout->lineCount(); ++line) {
            const QTextLine textLine = layout->lineAt(line);
            m_noteLines.push_back({block, line, y + textLine.y(), y + textLine.y() + textLine.height()});
        }
        if (note >= int(m_noteEnds.size()))
            m_noteEnds.resize(note + 1, 0);
        m_noteEnds[note] = int(m_noteLines.size());
    }
}

int PageFormatter::height(const QTextDocument &document, const QPaintDevice &device, int width) {
    layOut(document, width / (device.logicalDpiX() / screenDpi));
    return qCeil(m_layout->size().height() * device.logicalDpiY() / screenDpi);
}

int PageFormatter::formatRange(const QTextDocument &document, QPainter &painter, int start,
                               const QRect &rect) {
    const QPaintDevice *device = painter.device();
    layOut(document, rect.width() / (device->logicalDpiX() / screenDpi));
    const Run run = fitLines(qMax(0, start), rect.height() / (device->logicalDpiY() / screenDpi),
                             0, 0, false);
    if (!run.first.isValid())
        return -1;
    if (!run.last.isValid())
        return start;
    drawRun(painter, rect, run);
    return run.next;
}

std::optional<PageFormatter::PageStart> PageFormatter::formatPage(const QTextDocument &document,
                                                                  QPainter &painter,
                                                                  const PageStart &start,
                                                                  const QRect &rect) {
    const QPaintDevice *device = painter.device();
    layOut(document, rect.width() / (device->logicalDpiX() / screenDpi));
    const qreal height = rect.height() / (device->logicalDpiY() / screenDpi);
    Run run = fitLines(start.text, height, start.noteLine, start.owedLines, true);
    const int notes = int(m_noteLines.size());
    if (run.next == -1)
        run.owedLines = notes; // the text ends here: notes without a mark follow it
    // The owed notes' lines that fit under the text.
    const qreal room = height - (run.bottom - run.top);
    int noteEnd = start.noteLine;
    while (noteEnd < run.owedLines && notesHeight(start.noteLine, noteEnd + 1) <= room)
        ++noteEnd;
    if (!run.last.isValid() && noteEnd == start.noteLine) {
        if (!run.first.isValid() && noteEnd == notes)
            return std::nullopt; // nothing was left
        return start;            // nothing fits
    }
    if (run.last.isValid())
        drawRun(painter, rect, run);
    drawNotes(painter, rect, start.noteLine, noteEnd);
    if (run.next == -1 && noteEnd == notes)
        return std::nullopt;
    return PageStart{run.next, noteEnd, run.owedLines};
}

// The lines from the one holding `start` that fit whole into `height`. With the notes at the
// foot a line fits when its notes do too, those of the lines before and those owed from the
// pages before (from `noteLine`); a line whose own notes do not all fit still goes on the page
// when their first line does, and ends it. A page's first line goes on it in any case when
// nothing is owed, its notes then all on the next.
PageFormatter::Run PageFormatter::fitLines(int start, qreal height, int noteLine, int owedLines,
                                           bool notesAtFoot) const {
    Run run;
    run.owedLines = owedLines;
    const QTextBlock end = notesAtFoot ? m_textEnd : QTextBlock();
    const int length = end.isValid() ? end.position() : m_layout->characterCount() - 1;
    if (start < 0 || start >= length)
        return run;
    QTextBlock block = m_layout->findBlock(start);
    int line = qMax(0, block.layout()->lineForTextPosition(start - block.position()).lineNumber());
    run.first = block;
    run.firstLine = line;
    run.top = run.bottom = origin(block).y() + block.layout()->lineAt(line).y();
    for (; block.isValid() && block != end; block = block.next(), line = 0) {
        const QTextLayout *layout = block.layout();
        const qreal y = origin(block).y();
        for (; line < layout->lineCount(); ++line) {
            const QTextLine textLine = layout->lineAt(line);
            const qreal text = y + textLine.y() + textLine.height() - run.top;
            const int owes = notesAtFoot ? owedAfter(block, textLine, run.owedLines) : run.owedLines;
            bool fits = text + notesHeight(noteLine, owes) <= height;
            bool endsPage = false;
            if (!fits && owes > run.owedLines)
                endsPage = fits = text + notesHeight(noteLine, run.owedLines + 1) <= height;
            if (!fits && !run.last.isValid() && noteLine == run.owedLines && text <= height)
                endsPage = fits = true;
            if (!fits) {
                run.next = block.position() + textLine.textStart();
                return run;
            }
            run.bottom = run.top + text;
            run.last = block;
            run.lastLine = line;
            run.owedLines = owes;
            if (endsPage) {
                if (line + 1 < layout->lineCount())
                    run.next = block.position() + layout->lineAt(line + 1).textStart();
                else if (block.next().isValid() && block.next() != end)
                    run.next = block.next().position();
                return run;
            }
        }
    }
    return run;
}

// The end of the note lines owed once the line is printed: the notes whose marks it holds
// are owed whole.
int PageFormatter::owedAfter(const QTextBlock &block, const QTextLine &line, int owedLines) const {
    if (m_noteEnds.empty())
        return owedLines;
    const int from = block.position() + line.textStart();
    const int to = from + line.textLength();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.position() >= to || fragment.position() + fragment.length() <= from)
            continue;
        const int note = fragment.charFormat().intProperty(FootnoteMarkProperty);
        if (note > 0 && note < int(m_noteEnds.size()))
            owedLines = qMax(owedLines, m_noteEnds[note]);
    }
    return owedLines;
}

// The height the note lines [from, to) take at a page's foot, the rule's space above included.
qreal PageFormatter::notesHeight(int from, int to) const {
    if (to <= from)
        return 0;
    return separatorHeight + m_noteLines[to - 1].bottom - m_noteLines[from].top;
}

void PageFormatter::drawRun(QPainter &painter, const QRect &rect, const Run &run) const {
    const QPaintDevice *device = painter.device();
    const qreal scaleX = device->logicalDpiX() / screenDpi;
    const qreal scaleY = device->logicalDpiY() / screenDpi;
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(scaleX, scaleY);
    painter.translate(0, -run.top);
    const QRectF shown(0, run.top, rect.width() / scaleX, run.bottom - run.top);
    // The tables' borders and shading under their text, those around the lines shown too: a
    // row's outer border stands past its lines, by its cells' padding.
    const QRectF around = shown.adjusted(-tableReach, -tableReach, tableReach, tableReach);
    for (QTextFrame *table : m_layout->rootFrame()->childFrames()) {
        const QRectF box = m_layout->documentLayout()->frameBoundingRect(table);
        const QRectF area = box.adjusted(-tableReach, -tableReach, tableReach, tableReach) & around;
        if (!area.isEmpty())
            drawDecorations(painter, *m_layout->documentLayout(), area);
    }
    painter.setClipRect(shown);
    painter.setPen(Qt::black);
    drawLines(painter, run.first, run.firstLine, run.last, run.lastLine);
    painter.restore();
}

// The note lines [from, to) at the foot of the page's rectangle, under a short rule on the
// side their lines start from.
void PageFormatter::drawNotes(QPainter &painter, const QRect &rect, int from, int to) const {
    if (to <= from)
        return;
    const QPaintDevice *device = painter.device();
    const qreal scaleX = device->logicalDpiX() / screenDpi;
    const qreal scaleY = device->logicalDpiY() / screenDpi;
    const qreal width = rect.width() / scaleX;
    const qreal foot = rect.height() / scaleY - notesHeight(from, to);
    const NoteLine &first = m_noteLines[from];
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(scaleX, scaleY);
    painter.setPen(Qt::black);
    const qreal ruleY = foot + separatorHeight / 2;
    const qreal ruleLength = width / 3;
    const bool rightToLeft = first.block.textDirection() == Qt::RightToLeft;
    painter.drawLine(QLineF(rightToLeft ? width - ruleLength : 0, ruleY,
                            rightToLeft ? width : ruleLength, ruleY));
    painter.translate(0, foot + separatorHeight - first.top);
    painter.setClipRect(QRectF(0, first.top, width, m_noteLines[to - 1].bottom - first.top));
    for (int k = from; k < to; ++k) {
        const NoteLine &note = m_noteLines[k];
        note.block.layout()->lineAt(note.line).draw(&painter, origin(note.block));
    }
    painter.restore();
}

// Draws each line of the range once, and nothing of the lines before or after it: the whole
// layout drawn under a clip would put those in a PDF's text layer out of sight.
void PageFormatter::drawLines(QPainter &painter, QTextBlock block, int line, const QTextBlock &last,
                              int lastLine) const {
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
void PageFormatter::drawRule(QPainter &painter, const QTextBlock &block) const {
    const QTextBlockFormat format = block.blockFormat();
    if (!format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
        return;
    const QRectF box = m_layout->documentLayout()->blockBoundingRect(block);
    const qreal y = box.bottom() - format.bottomMargin() / 2;
    painter.drawLine(QLineF(box.left(), y, box.right(), y));
}
