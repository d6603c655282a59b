// SPDX-License-Identifier: MIT
#pragma once

#include "richtext/arabicfind.h"

#include <QRgb>
#include <QTextEdit>

class QLabel;

// The rich-text control: a read-only, right-to-left, word-wrapping view of one document
// loaded from a file. The program changes its content and selection only through the verbs
// below; the text view's own ways of doing so are kept private. Every position it takes or
// gives (selection, find, text length) is a character position of the document, a paragraph
// break counting one; printing takes the document itself (document()).
//
// A document loaded while the control is out of sight is not laid out, and its selection is
// kept as positions beside the view, so that the search buffer costs only the loading. The
// first show lays the document out and hands the selection to the view, which scrolls its
// caret into view as placing a selection always does.
class RichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichEdit(QWidget *parent = nullptr);

    // Replaces the whole content with the file's, read by the loading rule; the caret
    // stands at the start. On failure the content stays as it was.
    void LoadFromFile(const QString &file);
    // Replaces the whole content with one line of plain text.
    void SetText(const QString &text);
    int TextLength() const;

    int SelStart() const;
    int SelLength() const;
    // Empties the selection at the position.
    void SetSelStart(int start);
    // Keeps the selection start and moves the selection end to start + length.
    void SetSelLength(int length);

    // The first match of `text` lying wholly within start … start + length, by the Arabic-aware
    // find (see arabicFind): its start, -1 when there is none, and the positions it covers.
    FindResult FindText(const QString &text, int start, int length) const;
    void ScrollCaret();
    // Copies the selection to the clipboard; an empty selection leaves the clipboard as it was.
    void CopyToClipboard();

    // Paging by whole lines, never showing part of a line at the top. PageDown makes the first
    // line not wholly in view the top line; PageUp shows, whole, as many of the lines before
    // the top line as fit. A short last page shows the blank below the end of the text. Each
    // returns false when there was nothing to move to; the selection stays as it was. The
    // keys PageDown and PageUp (without Shift or Ctrl) run them.
    bool PageDown();
    bool PageUp();
    // The position of the first character of the line at the top of the view (whole or not);
    // waiting for the show, the selection start, which the show brings into view.
    int TopPosition() const;
    // Scrolls the line holding the position to the top of the view, whole.
    void ScrollToTop(int position);

    // A line of the program's own at the foot of the view, over the blank below the end of the
    // text: the view moves on by whole lines until the text's end clears it. It goes when the
    // view scrolls, changes size or takes another text.
    void ShowFootLine(const QString &text);
    bool FootLineShown() const;

    // The paragraphs, as lines.
    int LineCount() const;
    QString Line(int i) const;

    void SetColour(QRgb colour);

signals:
    // PageDown pressed with the end of the text in view.
    void pageDownAtEnd();
    void footLineClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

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
    void layOut();
    void select(int start, int length);
    void handSelectionToView();
    // Scrolls the view's top to y (rounded up, so nothing of a line ending at y shows), with
    // room made past the end of the text when a short last page needs it.
    void scrollTo(qreal y);
    void keepRoomPastTheEnd(int maximum);
    void giveBackRoom(int value);
    void hideFootLine();

    QString m_text;     // the document's characters, position for position
    int m_selStart = 0; // the selection last placed; the one there is while waiting for the show
    int m_selLength = 0;

    QLabel *const m_foot;     // the foot line
    int m_naturalEnd = 0;     // the scroll range's end as the text alone makes it
    int m_roomEnd = 0;        // the end paging has made room to, past the natural end; 0 for none
    bool m_scrolling = false; // the control itself is scrolling for the foot line
};
