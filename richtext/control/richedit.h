// SPDX-License-Identifier: MIT
#pragma once

#include "platform/colour.h"
#include "richtext/arabicfind.h"
#include "richtext/plaintext.h"

#include <QImage>
#include <QPainter>
#include <QRgb>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <optional>

class QLabel;

// How the view draws the text, over the document's own formats and on the screen only.
struct ViewStyle {
    // The family every run holding Arabic letters is drawn in; empty for the document's own.
    QString face;
    // The distance from each line to the next as a multiple of its paragraph's largest text
    // size (1.8: a line 1.8 times as tall as its letters' size), whatever the face's natural
    // line height; none for the document's own spacing.
    std::optional<qreal> linePitch;

    bool operator==(const ViewStyle &) const = default;
};

// A reader's highlight as the view draws it: a span of the text on a colour, with its note
// (empty for none). The view draws it over the text, never as the selection, so find and copy
// go on as over any text; the document, the one printed, stays as it was.
struct TextHighlight {
    int start = 0;
    int length = 0;
    QRgb colour = 0;
    QString note;

    bool operator==(const TextHighlight &) const = default;
};

// The rich-text control: a read-only, right-to-left, word-wrapping view of one document
// loaded from a file. The program changes its content and selection only through the verbs
// below; the text view's own ways of doing so are kept private. Every position it takes or
// gives (selection, find, text length) is a character position of the document, a paragraph
// break counting one; printing takes the document as loaded (BookDocument()).
//
// A document loaded while the control is out of sight is not laid out, and its selection is
// kept as positions beside the view, so that the search buffer costs only the loading. The
// first show lays the document out and hands the selection to the view, which scrolls its
// caret into view as placing a selection always does.
class RichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichEdit(QWidget *parent = nullptr);

    // Replaces the whole content with the data's, or the file's, read by the loading rule; the
    // caret stands at the start. On failure the content stays as it was.
    void LoadFromData(QByteArrayView data);
    void LoadFromFile(const QString &file);
    // Replaces the whole content with one line of plain text.
    void SetText(const QString &text);
    int TextLength() const;
    // The whole plain text, position for position.
    const QString &Text() const { return m_text; }

    int SelStart() const;
    int SelLength() const;
    // Empties the selection at the position.
    void SetSelStart(int start);
    // Keeps the selection start and moves the selection end to start + length.
    void SetSelLength(int length);

    // The first match of `text` lying wholly within start … start + length, by the Arabic-aware
    // find (see arabicFind): its start, -1 when there is none, and the positions it covers. The
    // text is searched in reading order: a right-to-left table's rows from their right.
    FindResult FindText(const QString &text, int start, int length, FindMode mode = {}) const;
    void ScrollCaret();
    // Scrolls so that the line holding the position stands `fromTop` of the view's height below
    // its top edge (0: it is the top line), as far as the text allows. While the document waits
    // for the show, the show does it.
    void ScrollTo(int position, qreal fromTop);
    // The first position of the line at the top of the view (0 while waiting for the show,
    // unless a scroll is waiting with it).
    int TopPosition() const;

    // Text size, in steps from the book's own sizes (step 0): every size of the document, the
    // headings' included, scales by one factor, drawn larger or smaller on the view alone;
    // positions, the document and its printing are untouched. The line at the top of the
    // view stays there. The size holds for every document loaded afterwards. Ctrl+wheel in the
    // view takes the steps (the keys are the reader's commands).
    static constexpr int SmallestSizeStep = -4;
    static constexpr int LargestSizeStep = 7;
    int SizeStep() const { return m_sizeStep; }
    void SetSizeStep(int step);
    void ZoomBy(int steps) { SetSizeStep(m_sizeStep + steps); }
    void ZoomReset() { SetSizeStep(0); }
    // Copies the selection to the clipboard; an empty selection leaves the clipboard as it was.
    void CopyToClipboard();

    // Paging by whole lines, never showing part of a line at the top. PageDown makes the first
    // line not wholly in view the top line; PageUp shows, whole, as many of the lines before
    // the top line as fit. A short last page shows the blank below the end of the text. Each
    // returns false when there was nothing to move to; the selection stays as it was. The
    // keys PageDown and PageUp (without Shift or Ctrl) run them.
    bool PageDown();
    bool PageUp();
    // Pages shown side by side, turned together: PageDown moves past them all (false when the end
    // of the text is on any of them), PageUp back by as many. One unless set.
    void SetPagesTurned(int pages);
    int PagesTurned() const { return m_pagesTurned; }
    // Runs changes that would each lay the text out anew (the view's width, the document's
    // spacing) with a single layout after them all. The view must not be shown meanwhile.
    void LayOutOnce(const std::function<void()> &changes);
    // Only the lines wholly in view drawn: the cut one at the foot is left blank.
    void SetWholeLines(bool whole);
    // Draws, from the painter's origin, the page `after` pages on from the one in view (1: the
    // next), as PageDown would show it in a view of this size: whole lines, the selection and
    // the marks as the view draws them. Nothing past the end of the text.
    void DrawPageAfter(QPainter &painter, int after) const;
    // Where the view stands among the chapter's pages (screens of whole lines from its start, as
    // PageDown walks them): the page holding the top line, from 1, and the number of pages.
    struct PagePlace {
        int page = 1;
        int pages = 1;
    };
    PagePlace PagesAt() const;
    // Scrolls the line holding the position to the top of the view, whole, with room past the
    // end of the text when the line is on a short last page.
    void ScrollToTop(int position);

    // A line of the program's own at the foot of the view, over the blank below the end of the
    // text: the view moves on by whole lines until the text's end clears it. It goes when the
    // view scrolls, changes size or takes another text.
    void ShowFootLine(const QString &text);
    bool FootLineShown() const;

    // Footnotes at a click: a click on a note's mark shows the note in a small pop-up beside
    // it, which Escape or a click elsewhere closes; the notes after the chapter stay. ShowNoteAt
    // does the same for the mark at (or just before) a position, as Enter at a mark asks;
    // false when there is no mark there.
    bool ShowNoteAt(int position);
    // The pop-up while it shows, else nullptr.
    QWidget *NotePopup() const;

    // The paragraphs, as lines.
    int LineCount() const;
    QString Line(int i) const;

    // The view's style (ViewStyle) for this document and every one loaded afterwards. The
    // document shown takes it in place: the same text at the same positions, so selections,
    // find, read aloud and the line at the top of the view stay where they were.
    void SetViewStyle(const ViewStyle &style);
    const ViewStyle &Style() const { return m_style; }
    // The document as it was loaded, without the view's style: printing and copying take it.
    const QTextDocument &BookDocument() const;

    void SetColours(const TextColours &colours);
    // The selection drawn as selected while the focus is elsewhere in the window (a find bar
    // beside the view keeps it), instead of in the background colour.
    void ShowSelectionUnfocused(bool shown);
    // The vertical scroll bar, as needed (the default) or never.
    void SetScrollBarShown(bool shown);
    // The chapter's own colours as the view draws them: with none, as the chapter gives them;
    // else the chapter's black in the view's ink and every other colour it gives in `others`.
    // The document keeps its own (it is the one printed): the view draws the change over it.
    void SetChapterColours(std::optional<QRgb> others);

    // The reader's highlights and bookmarks of the text on show, drawn over it in the view
    // alone: a highlight on its colour under the text, with a small mark at the end of its
    // last line when it has a note (pointing at the mark or the text shows the note); a
    // bookmark as a small ribbon beside the line holding its position. Loading another text
    // takes them away.
    void SetHighlights(const QList<TextHighlight> &highlights);
    const QList<TextHighlight> &Highlights() const { return m_highlights; }
    void SetBookmarks(const QList<int> &positions);
    // The highlight covering the position (the last made, of those overlapping), -1 for none:
    // an index into Highlights().
    int HighlightAt(int position) const;
    // The text position of the character under a point of the viewport, -1 off the text.
    int PositionAt(QPoint at) const;
    // Where the note's mark of highlight i is drawn, in the viewport's coordinates; empty for
    // a highlight without a note or one out of the laid-out text.
    QRect NoteMarkRect(int i) const;

signals:
    // PageDown pressed with the end of the text in view.
    void pageDownAtEnd();
    void footLineClicked();
    // The text size took another step; `top` is the position kept at the top.
    void sizeStepChanged(int top);

protected:
    // The selection as a reader copies it: a table's cells by tabs, its rows by line breaks,
    // without the break points the loading put into overlong runs.
    QMimeData *createMimeDataFromSelection() const override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    using QTextEdit::append;
    using QTextEdit::clear;
    using QTextEdit::insertHtml;
    using QTextEdit::insertPlainText;
    using QTextEdit::setDocument;
    using QTextEdit::setHtml;
    using QTextEdit::setMarkdown;
    using QTextEdit::setPlainText;
    using QTextEdit::setText;
    using QTextEdit::setTextCursor;

    // The document waits for the show: no layout yet, the selection held in the fields below.
    bool waitingForShow() const;
    // Shows the document loaded, in place of the one shown.
    void take(std::unique_ptr<QTextDocument> loaded);
    void layOut();
    void select(int start, int length);
    void handSelectionToView();
    void applySize();
    // Scrolls the view's top to y (rounded up, so nothing of a line ending at y shows), with
    // room made past the end of the text when a short last page needs it.
    void scrollTopTo(qreal y);
    void keepRoomPastTheEnd(int maximum);
    void giveBackRoom(int value);
    void hideFootLine();
    void drawChapterColours();
    void restyle();
    void pageUpOnce();
    void paintText(QPaintEvent *event);
    // The top of the page after the one whose top is at `top`; none at the end of the text.
    std::optional<qreal> nextPageTop(qreal top) const;
    // The bottom of the last line wholly within the page from `top`.
    qreal wholeLinesBottom(qreal top) const;
    void drawHighlights();
    std::pair<int, int> positionsInSight() const;
    // The notes' marks and the bookmarks' ribbons whose lines lie within `within` once moved
    // down by `offset` (the view's own page: 0).
    void paintMarks(QPainter &painter, int offset, const QRect &within) const;
    // The laid-out line holding the position, in the document's coordinates; invalid when
    // there is none.
    QRectF lineRectAt(int position) const;
    QRect bookmarkRect(int position) const;

    QString m_text;     // the document's characters, position for position
    ReadingOrder m_reading; // the same in reading order, for the find
    int m_selStart = 0; // the selection last placed; the one there is while waiting for the show
    int m_selLength = 0;
    int m_waitingScroll = -1; // the position ScrollTo was given while waiting, -1 for none
    qreal m_waitingScrollFromTop = 0;
    int m_sizeStep = 0;
    int m_wheelTurn = 0;  // the part of a wheel step turned with Ctrl held, not yet taken
    QImage m_sizedDevice; // the view's resolution times the size factor, for the layout

    QLabel *const m_foot;     // the foot line
    QLabel *m_note = nullptr; // the footnote pop-up, made at its first showing
    int m_naturalEnd = 0;     // the scroll range's end as the text alone makes it
    int m_roomEnd = 0;        // the end paging has made room to, past the natural end; 0 for none
    bool m_scrolling = false; // the control itself is scrolling for the foot line
    std::optional<QRgb> m_chapterColours; // SetChapterColours
    ViewStyle m_style;
    ViewStyle m_shownStyle; // the style the document shown is drawn in now
    // The document as loaded, kept while the one shown is drawn in a style of the view's own.
    QTextDocument *m_book = nullptr;
    TextColours m_colours;
    bool m_selectionUnfocused = false;
    bool m_scrollBarShown = true;
    int m_pagesTurned = 1;
    bool m_wholeLines = false;
    QList<TextHighlight> m_highlights;    // SetHighlights
    QList<int> m_highlightsInSight;       // those handed to the view, by their index
    bool m_highlightsChanged = false;     // SetHighlights gave others since
    QList<int> m_bookmarks;               // SetBookmarks
};
