/*
 * Turns a text edit into a read-only, right-to-left viewer: a loaded file becomes the control's
 * own document, and a raw copy of its text is set aside for searching. Selection calls count in
 * character positions of that document and clamp the positions they set to its text. Printing goes
 * through a formatter that keeps its layout between calls, so loading drops that layout along with
 * the old document.
 */
#include "richedit.h"

#include "loading.h"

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
    // The background stays as it is; the call is for the inactive selection colours, which have to
    // match it from the start.
    SetColour(palette().color(QPalette::Base).rgb());
}

void RichEdit::LoadFromFile(const QString &file) {
    std::unique_ptr<QTextDocument> loaded = loadDocument(file);
    loaded->setDefaultFont(font());
    loaded->setParent(this); // the control deletes the document it held before
    // The parent set above owns the document now, so the smart pointer must let go or it would be
    // deleted twice.
    setDocument(loaded.release());
    // Raw text holds one character for each document position, paragraph separators included, so
    // an index into m_text is also a cursor position.
    m_text = document()->toRawText();
    m_formatter.dropLayout();
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
}

int RichEdit::TextLength() const {
    // Qt counts the closing paragraph separator too: an empty document has a count of 1 and a
    // length of 0.
    return document()->characterCount() - 1;
}

int RichEdit::SelStart() const {
    return textCursor().selectionStart();
}

int RichEdit::SelLength() const {
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

// Moves the anchor as well, which empties the selection, so the start has to be set before the
// length.
void RichEdit::SetSelStart(int start) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(qBound(0, start, TextLength()));
    setTextCursor(cursor);
}

void RichEdit::SetSelLength(int length) {
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    cursor.setPosition(start);
    // In a text of 10 characters, start 7 and length 5 give 12, cut to 10; a negative length
    // selects nothing.
    cursor.setPosition(qBound(0, start + qMax(0, length), TextLength()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

FindResult RichEdit::FindText(const QString &text, int start, int length) const {
    return arabicFind(m_text, text, start, length);
}

void RichEdit::ScrollCaret() {
    ensureCursorVisible();
}

void RichEdit::CopyToClipboard() {
    if (textCursor().hasSelection())
        copy();
}

int RichEdit::LineCount() const {
    // Counts paragraphs, not wrapped rows, so the number does not depend on the width.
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

int RichEdit::FormatRange(QPainter &painter, int start, const QRect &rect) {
    return m_formatter.formatRange(*document(), painter, start, rect);
}

void RichEdit::DropFormatLayout() {
    m_formatter.dropLayout();
}
