// SPDX-License-Identifier: MIT
#include "richedit.h"

#include "richtext/loading.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>
#include <QtMath>

namespace {

// The size factor of each step, from the smallest; step 0 is the book's own size.
constexpr qreal sizeFactors[] = {0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
static_assert(std::size(sizeFactors) == RichEdit::LargestSizeStep - RichEdit::SmallestSizeStep + 1);

qreal sizeFactor(int step) {
    return sizeFactors[step - RichEdit::SmallestSizeStep];
}

constexpr int wheelStep = 120; // one notch of the wheel, in eighths of a degree
constexpr qreal inchesPerMetre = 39.37;

} // namespace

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
    m_waitingScroll = -1;
    applySize();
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

void RichEdit::ScrollTo(int position, qreal fromTop) {
    position = qBound(0, position, TextLength());
    if (waitingForShow()) {
        m_waitingScroll = position;
        m_waitingScrollFromTop = fromTop;
        return;
    }
    const QTextBlock block = document()->findBlock(position);
    document()->documentLayout()->blockBoundingRect(block); // lays the text out that far
    const QTextLayout *layout = block.layout();
    const QTextLine line = layout->lineForTextPosition(position - block.position());
    const qreal lineTop = layout->position().y() + (line.isValid() ? line.y() : 0);
    // Rounded down the view, so the line above ends at or above the top edge.
    verticalScrollBar()->setValue(qCeil(lineTop - fromTop * viewport()->height()));
}

// Walks down from the first block: the layout goes on in the background, and below the part
// laid out so far a hit test has no places to go by, while a block's rectangle lays the text
// out as far as the block.
int RichEdit::TopPosition() const {
    if (waitingForShow())
        return m_waitingScroll >= 0 && m_waitingScrollFromTop == 0 ? m_waitingScroll : 0;
    const qreal top = verticalScrollBar()->value();
    const QAbstractTextDocumentLayout *layout = document()->documentLayout();
    QTextBlock block = document()->begin();
    while (block.next().isValid() && layout->blockBoundingRect(block.next()).top() <= top)
        block = block.next();
    const QTextLayout *lines = block.layout();
    for (int i = 0; i < lines->lineCount(); ++i) {
        const QTextLine line = lines->lineAt(i);
        if (lines->position().y() + line.y() + line.height() > top)
            return block.position() + line.textStart();
    }
    // The top edge lies below the block's last line, in the space before the next block.
    return block.next().isValid() ? block.next().position() : block.position();
}

void RichEdit::SetSizeStep(int step) {
    step = qBound(SmallestSizeStep, step, LargestSizeStep);
    if (step == m_sizeStep)
        return;
    const int top = TopPosition();
    m_sizeStep = step;
    applySize();
    if (!waitingForShow())
        ScrollTo(top, 0);
}

// The document is laid out for a device of the view's resolution times the factor: every
// point size, margin and indent comes out scaled alike, and the view draws it as laid out.
void RichEdit::applySize() {
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    if (m_sizeStep == 0) {
        layout->setPaintDevice(nullptr);
    } else {
        const int dotsPerMetre = qRound(logicalDpiY() * sizeFactor(m_sizeStep) * inchesPerMetre);
        m_sizedDevice = QImage(1, 1, QImage::Format_RGB32);
        m_sizedDevice.setDotsPerMeterX(dotsPerMetre);
        m_sizedDevice.setDotsPerMeterY(dotsPerMetre);
        layout->setPaintDevice(&m_sizedDevice);
    }
    if (!waitingForShow())
        document()->markContentsDirty(0, document()->characterCount());
}

void RichEdit::keyPressEvent(QKeyEvent *event) {
    const Qt::KeyboardModifiers mods =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            ZoomBy(1);
            return;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            ZoomBy(-1);
            return;
        case Qt::Key_0:
            ZoomReset();
            return;
        default:
            break;
        }
    }
    QTextEdit::keyPressEvent(event);
}

// Ctrl+wheel takes one size step a notch; fine-grained wheels add up to a notch first.
void RichEdit::wheelEvent(QWheelEvent *event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        m_wheelTurn = 0;
        QTextEdit::wheelEvent(event);
        return;
    }
    m_wheelTurn += event->angleDelta().y();
    const int steps = m_wheelTurn / wheelStep;
    m_wheelTurn -= steps * wheelStep;
    if (steps != 0)
        ZoomBy(steps);
    event->accept();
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
    if (m_waitingScroll >= 0)
        ScrollTo(std::exchange(m_waitingScroll, -1), m_waitingScrollFromTop);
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
