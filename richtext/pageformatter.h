// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRect>
#include <QTextBlock>
#include <memory>
#include <optional>
#include <vector>

class QPaintDevice;
class QPainter;
class QTextDocument;

// Lays a document out on pages: from a position into a rectangle of a page, at the paint
// device's own resolution, the lines set exactly as on screen (right-to-left paragraphs
// included) and scaled to the device. The layout for one width is kept from page to page
// until the document or the width changes; a formatter lives for one job.
class PageFormatter {
public:
    // Where a printed page begins: the running text's position (-1 once it is all printed)
    // and, of the footnotes' lines, the first not printed yet and the end of those owed to
    // the pages before (their marks were printed there).
    struct PageStart {
        int text = 0;
        int noteLine = 0;
        int owedLines = 0;
        bool operator==(const PageStart &) const = default;
    };

    PageFormatter();
    ~PageFormatter();

    // Draws the lines from the one holding `start` that fit whole into `rect` (in the
    // device's pixels) and returns the position of the first character that did not fit,
    // or -1 when the text ran out. When not even one line fits, nothing is drawn and
    // `start` comes back.
    // The footnotes, if any, are drawn where they stand, after the text.
    int formatRange(const QTextDocument &document, QPainter &painter, int start, const QRect &rect);
    // Draws one printed page into `rect` as a word processor prints it: the running text's
    // lines from `start`, each footnote at the foot of the page its mark stands on, under a
    // short rule, the text above shortened to make room. A note too long for the room left
    // begins under its mark's line and goes on at the foot of the next page; notes without a
    // mark follow the text's end. Returns where the next page begins, or nothing once all is
    // drawn; `start` comes back when not even one line fits.
    std::optional<PageStart> formatPage(const QTextDocument &document, QPainter &painter,
                                        const PageStart &start, const QRect &rect);
    // The height in the device's pixels the whole text takes at `width` of them.
    int height(const QTextDocument &document, const QPaintDevice &device, int width);

private:
    // A line of the footnotes, in the layout.
    struct NoteLine {
        QTextBlock block;
        int line;
        qreal top;
        qreal bottom;
    };
    // The lines of the running text that fit a height from a start, and the note lines their
    // marks owe.
    struct Run {
        QTextBlock first, last;
        int firstLine = 0, lastLine = -1;
        qreal top = 0, bottom = 0;
        int next = -1; // where the text goes on, -1 when it ran out
        int owedLines = 0;
    };

    void layOut(const QTextDocument &document, qreal width);
    void findNotes();
    QPointF origin(const QTextBlock &block) const;
    Run fitLines(int start, qreal height, int noteLine, int owedLines, bool notesAtFoot) const;
    int owedAfter(const QTextBlock &block, const QTextLine &line, int owedLines) const;
    qreal notesHeight(int from, int to) const;
    void drawRun(QPainter &painter, const QRect &rect, const Run &run) const;
    void drawNotes(QPainter &painter, const QRect &rect, int from, int to) const;
    void drawLines(QPainter &painter, QTextBlock block, int line, const QTextBlock &last,
                   int lastLine) const;
    void drawRule(QPainter &painter, const QTextBlock &block) const;

    QImage m_screen; // stands for the screen the layout is made for: 96 dots an inch
    std::unique_ptr<QTextDocument> m_layout;
    const QTextDocument *m_source = nullptr;
    int m_revision = -1;
    qreal m_width = -1;
    QTextBlock m_textEnd;               // the first block after the running text, when notes follow it
    std::vector<NoteLine> m_noteLines;  // the notes' lines, in order
    std::vector<int> m_noteEnds;        // by a note's number, the end of its lines in m_noteLines
};
