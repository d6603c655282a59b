// SPDX-License-Identifier: MIT
#include "richedit.h"

#include "richtext/loading.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

RichEdit::RichEdit(QWidget *parent) : QTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setLayoutDirection(Qt::RightToLeft);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    SetColour(palette().color(QPalette::Base).rgb());
}

void RichEdit::LoadFromFile(const QString &file) {
    std::unique_ptr<QTextDocument> loaded = loadDocument(file);
    loaded->setDefaultFont(font());
    // Laid out once, at the view's width, and only when on show; before the view has set
    // its width, a layout would be one of lines as long as their paragraphs.
    loaded->setLayoutEnabled(false);
    loaded->setParent(this);
    // The view lets go of the document it showed but deletes only its own first one, so a
    // document this control loaded before is deleted here: else every chapter opened stays.
    QTextDocument *const previous = document()->parent() == this ? document() : nullptr;
    setDocument(loaded.release());
    delete previous;
    if (isVisible())
        layOut();
    m_text = document()->toRawText();
    m_selStart = 0;
    m_selLength = 0;
    if (waitingForShow())
        return;
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
}

void RichEdit::SetText(const QString &text) {
    setPlainText(text);
}

int RichEdit::TextLength() const {
    return document()->characterCount() - 1;
}

bool RichEdit::waitingForShow() const {
    return !document()->isLayoutEnabled();
}

int RichEdit::SelStart() const {
    return waitingForShow() ? m_selStart : textCursor().selectionStart();
}

int RichEdit::SelLength() const {
    if (waitingForShow())
        return m_selLength;
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void RichEdit::SetSelStart(int start) {
    select(start, 0);
}

void RichEdit::SetSelLength(int length) {
    select(SelStart(), length);
}

// The selection from start to start + length, both kept within the text.
void RichEdit::select(int start, int length) {
    m_selStart = qBound(0, start, TextLength());
    m_selLength = qBound(0, m_selStart + qMax(0, length), TextLength()) - m_selStart;
    if (!waitingForShow())
        handSelectionToView();
}

void RichEdit::handSelectionToView() {
    QTextCursor cursor(document());
    cursor.setPosition(m_selStart);
    cursor.setPosition(m_selStart + m_selLength, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

FindResult RichEdit::FindText(const QString &text, int start, int length) const {
    return arabicFind(m_text, text, start, length);
}

// Waiting for the show, there is nothing to scroll: the show brings the caret into view.
void RichEdit::ScrollCaret() {
    if (!waitingForShow())
        ensureCursorVisible();
}

// Lays the document out at the view's width. The scroll bar stays on meanwhile: most chapters
// need it, and making room for it after the layout would lay the text out a second time.
void RichEdit::layOut() {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    document()->setLayoutEnabled(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void RichEdit::showEvent(QShowEvent *event) {
    QTextEdit::showEvent(event);
    if (!waitingForShow())
        return;
    layOut();
    handSelectionToView();
}

void RichEdit::CopyToClipboard() {
    if (SelLength() == 0)
        return;
    if (waitingForShow())
        handSelectionToView(); // the view copies its own selection
    copy();
}

int RichEdit::LineCount() const {
    return document()->blockCount();
}

QString RichEdit::Line(int i) const {
    return i >= 0 && i < LineCount() ? document()->findBlockByNumber(i).text() : QString();
}

void RichEdit::SetColour(QRgb colour) {
    // The selection shows only while the control has the focus: out of focus it is drawn
    // in the background colour.
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(colour));
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(colour));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::Text));
    setPalette(p);
}
