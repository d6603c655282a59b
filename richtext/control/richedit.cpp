// SPDX-License-Identifier: MIT
#include "richedit.h"

#include "textlines.h"

#include "platform/guard.h"
#include "richtext/loading.h"
#include "richtext/footnotes.h"
#include "richtext/plaintext.h"
#include "richtext/unbrokenruns.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMimeData>
#include <QTextDocumentFragment>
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

// Tells the chapter's colours as the view draws them apart from the view's other extra
// selections (the read-aloud mark's property is UserProperty + 26).
constexpr int chapterColourProperty = QTextFormat::UserProperty + 27;

constexpr int wheelStep = 120; // one notch of the wheel, in eighths of a degree
constexpr qreal inchesPerMetre = 39.37;

} // namespace

RichEdit::RichEdit(QWidget *parent) : QTextEdit(parent), m_foot(new QLabel(this)) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setLayoutDirection(Qt::RightToLeft);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    SetColours({palette().color(QPalette::Base).rgb(), palette().color(QPalette::Text).rgb(),
                palette().color(QPalette::Highlight).rgb(),
                palette().color(QPalette::HighlightedText).rgb()});

    m_foot->hide();
    m_foot->setAlignment(Qt::AlignCenter);
    m_foot->setCursor(Qt::PointingHandCursor);
    m_foot->installEventFilter(this);
    QScrollBar *bar = verticalScrollBar();
    connectGuarded(bar, &QScrollBar::rangeChanged, this,
                   [this](int, int maximum) { keepRoomPastTheEnd(maximum); });
    connectGuarded(bar, &QScrollBar::valueChanged, this, [this](int value) {
        giveBackRoom(value);
        if (!m_scrolling)
            hideFootLine();
    });
}

void RichEdit::LoadFromData(QByteArrayView data) {
    take(readDocument(data));
}

void RichEdit::LoadFromFile(const QString &file) {
    take(loadDocument(file));
}

void RichEdit::take(std::unique_ptr<QTextDocument> loaded) {
    loaded->setDefaultFont(font());
    // Laid out once, at the view's width, and only when on show; before the view has set
    // its width, a layout would be one of lines as long as their paragraphs.
    loaded->setLayoutEnabled(false);
    loaded->setParent(this);
    // Marks laid on the old document go with it: the view would paint them on its ruins.
    setExtraSelections({});
    // The view lets go of the document it showed but deletes only its own first one, so a
    // document this control loaded before is deleted here: else every chapter opened stays.
    QTextDocument *const previous = document()->parent() == this ? document() : nullptr;
    hideFootLine();
    m_roomEnd = 0;
    setDocument(loaded.release());
    delete previous;
    m_waitingScroll = -1;
    applySize();
    if (isVisible())
        layOut();
    m_text = document()->toRawText();
    m_reading = ReadingOrder(*document(), m_text);
    if (m_chapterColours)
        drawChapterColours();
    m_selStart = 0;
    m_selLength = 0;
    if (waitingForShow())
        return;
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
}

void RichEdit::SetText(const QString &text) {
    hideFootLine();
    m_roomEnd = 0;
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

FindResult RichEdit::FindText(const QString &text, int start, int length, FindMode mode) const {
    // In reading order, so a right-to-left table's cells are found from the right; the range
    // from after the character before `start` to after its last one, as a find after a
    // selection goes on after it.
    const auto after = [this](int position) {
        return position <= 0 || position >= m_text.size() ? position : m_reading.index(position - 1) + 1;
    };
    const int from = after(start);
    const int end = after(start + length);
    const FindResult found = arabicFind(m_reading.text(), text, from, qMax(0, end - from), mode);
    return found.start < 0 ? found : FindResult{m_reading.position(found.start), found.length};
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

int RichEdit::TopPosition() const {
    if (waitingForShow())
        return m_waitingScroll >= 0 && m_waitingScrollFromTop == 0 ? m_waitingScroll : 0;
    const std::optional<TextLine> line =
        textlines::below(*document(), verticalScrollBar()->value());
    return line ? line->start() : TextLength();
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
    emit sizeStepChanged(top);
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
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && event->key() == Qt::Key_PageDown) {
        if (!PageDown())
            emit pageDownAtEnd();
        return;
    }
    if (plain && event->key() == Qt::Key_PageUp) {
        PageUp();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

// A click that leaves no selection, on a note's mark, shows the note.
void RichEdit::mouseReleaseEvent(QMouseEvent *event) {
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || textCursor().hasSelection())
        return;
    const QTextCursor at = cursorForPosition(event->position().toPoint());
    ShowNoteAt(at.position());
}

bool RichEdit::ShowNoteAt(int position) {
    const int note = footnoteAt(*document(), position);
    const QString text = note > 0 ? footnoteText(*document(), note) : QString();
    if (text.isEmpty())
        return false;
    if (!m_note) {
        m_note = new QLabel(this, Qt::Popup);
        m_note->setWordWrap(true);
        m_note->setTextFormat(Qt::PlainText);
        m_note->setLayoutDirection(Qt::RightToLeft);
        m_note->setFrameShape(QFrame::Box);
        m_note->setMargin(6);
        m_note->setAutoFillBackground(true);
        m_note->setMaximumWidth(qMax(120, viewport()->width() * 2 / 3));
        m_note->installEventFilter(this);
    }
    m_note->setText(text);
    m_note->setAccessibleName(QStringLiteral("حاشية %1").arg(note));
    m_note->setAccessibleDescription(text);
    m_note->adjustSize();
    // Beside the mark: under its line, its start edge at the mark, within the view.
    QTextCursor mark(document());
    mark.setPosition(position);
    const QRect line = cursorRect(mark);
    const QRect view = viewport()->rect();
    const int x = qBound(view.left(), line.right() - m_note->width(), view.right() - m_note->width());
    m_note->move(viewport()->mapToGlobal(QPoint(qMax(view.left(), x), line.bottom() + 2)));
    m_note->show();
    return true;
}

QWidget *RichEdit::NotePopup() const {
    return m_note && m_note->isVisible() ? m_note : nullptr;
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

bool RichEdit::PageDown() {
    if (waitingForShow())
        return false;
    const int top = verticalScrollBar()->value();
    const std::optional<TextLine> fold = textlines::below(*document(), top + viewport()->height());
    if (!fold)
        return false;
    // A line taller than the view can only be shown a view at a time.
    scrollTopTo(fold->top > top ? fold->top : top + viewport()->height());
    return true;
}

bool RichEdit::PageUp() {
    const int top = verticalScrollBar()->value();
    if (waitingForShow() || top == 0)
        return false;
    const std::optional<TextLine> first = textlines::below(*document(), top);
    const std::optional<TextLine> before =
        first ? textlines::previous(*first) : textlines::last(*document());
    if (!before) {
        scrollTopTo(0);
        return true;
    }
    // The view's top may rise to here with the line before the top line still whole.
    const qreal highest = before->bottom - viewport()->height();
    TextLine line = *before;
    for (std::optional<TextLine> up = textlines::previous(line); up && up->top >= highest;
         up = textlines::previous(*up))
        line = *up;
    scrollTopTo(textlines::previous(line) ? line.top : 0);
    return true;
}

void RichEdit::ScrollToTop(int position) {
    if (waitingForShow())
        return;
    const std::optional<TextLine> line =
        textlines::holding(*document(), qBound(0, position, TextLength()));
    if (line)
        scrollTopTo(textlines::previous(*line) ? line->top : 0);
}

void RichEdit::scrollTopTo(qreal y) {
    QScrollBar *bar = verticalScrollBar();
    const int value = qMax(0, qCeil(y));
    if (value > bar->maximum()) {
        m_roomEnd = value;
        bar->setMaximum(value);
    }
    bar->setValue(value);
}

// The text's own range comes back whenever the view lays the text out; room made for a short
// last page is kept on top of it.
void RichEdit::keepRoomPastTheEnd(int maximum) {
    if (m_roomEnd != 0 && maximum == m_roomEnd)
        return;
    m_naturalEnd = maximum;
    if (m_roomEnd > maximum)
        verticalScrollBar()->setMaximum(m_roomEnd);
}

// Back within the text's own range, the room past its end goes.
void RichEdit::giveBackRoom(int value) {
    if (m_roomEnd == 0 || value > m_naturalEnd)
        return;
    m_roomEnd = 0;
    verticalScrollBar()->setMaximum(m_naturalEnd);
}

// A new size lays the text out anew: the room made for the old lines no longer fits them.
void RichEdit::resizeEvent(QResizeEvent *event) {
    hideFootLine();
    if (m_roomEnd != 0) {
        m_roomEnd = 0;
        verticalScrollBar()->setMaximum(m_naturalEnd);
    }
    QTextEdit::resizeEvent(event);
}

void RichEdit::ShowFootLine(const QString &text) {
    if (waitingForShow())
        return;
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    const QFont face = end.charFormat().font();
    const QColor ink = palette().color(QPalette::Text);
    m_foot->setFont(face);
    m_foot->setText(text);
    QColor rule = ink;
    rule.setAlpha(90);
    m_foot->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; border-top: 1px "
                       "solid %3; }")
            .arg(palette().color(QPalette::Base).name(), ink.name(), rule.name(QColor::HexArgb)));
    const QRect view = viewport()->geometry();
    const int height = QFontMetrics(face).height() * 2;
    m_foot->setGeometry(view.left(), view.bottom() + 1 - height, view.width(), height);

    // The view's top must come down to here for the text's last line to stand above the foot.
    const std::optional<TextLine> last = textlines::last(*document());
    const qreal lowest = last ? last->bottom - (view.height() - height) : 0;
    if (verticalScrollBar()->value() < lowest) {
        std::optional<TextLine> line = textlines::below(*document(), lowest);
        if (line && line->top < lowest)
            line = textlines::next(*line);
        m_scrolling = true;
        scrollTopTo(line ? line->top : last->top);
        m_scrolling = false;
    }
    m_foot->show();
    m_foot->raise();
}

bool RichEdit::FootLineShown() const {
    return !m_foot->isHidden();
}

void RichEdit::hideFootLine() {
    m_foot->hide();
}

bool RichEdit::eventFilter(QObject *watched, QEvent *event) {
    // The note's pop-up closes on Escape and on a press outside it (a pop-up takes every
    // press while it shows); a label keeps neither for itself.
    if (watched == m_note &&
        ((event->type() == QEvent::KeyPress &&
          static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) ||
         (event->type() == QEvent::MouseButtonPress &&
          !m_note->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())))) {
        m_note->close();
        return true;
    }
    if (watched == m_foot && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        m_foot->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        emit footLineClicked();
        return true;
    }
    return QTextEdit::eventFilter(watched, event);
}

void RichEdit::CopyToClipboard() {
    if (SelLength() == 0)
        return;
    if (waitingForShow())
        handSelectionToView(); // the view copies its own selection
    copy();
}

QMimeData *RichEdit::createMimeDataFromSelection() const {
    // The view's own data fills in its plain text when it is read, so the copy is made anew.
    const QTextCursor cursor = textCursor();
    // The breaks the loading put in long runs go too.
    auto *data = new QMimeData;
    data->setHtml(cursor.selection().toHtml().remove(QChar(loadedBreak)));
    QString text = plainText(*document(), cursor.selectionStart(), cursor.selectionEnd());
    text.replace(QChar::LineSeparator, u'\n'); // as the view's own copy gives them
    text.replace(QChar::Nbsp, u' ');
    data->setText(text.remove(QChar(loadedBreak)));
    return data;
}

int RichEdit::LineCount() const {
    return document()->blockCount();
}

QString RichEdit::Line(int i) const {
    return i >= 0 && i < LineCount() ? document()->findBlockByNumber(i).text() : QString();
}

void RichEdit::SetColours(const TextColours &colours) {
    // The selection shows only while the control has the focus: out of focus it is drawn
    // in the background colour.
    QPalette p = withTextColours(palette(), colours);
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor::fromRgb(colours.paper));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor::fromRgb(colours.ink));
    setPalette(p);
    if (m_chapterColours)
        drawChapterColours();
}

void RichEdit::SetChapterColours(std::optional<QRgb> others) {
    m_chapterColours = others;
    drawChapterColours();
}

// Every run of the chapter that gives its own colour is overdrawn, as an extra selection of
// the view, in the colour it maps to; the view's other extra selections stay.
void RichEdit::drawChapterColours() {
    QList<ExtraSelection> selections;
    for (const ExtraSelection &s : extraSelections())
        if (!s.format.hasProperty(chapterColourProperty))
            selections.append(s);
    const QColor ink = palette().color(QPalette::Active, QPalette::Text);
    for (QTextBlock block = document()->begin(); m_chapterColours && block.isValid();
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment run = it.fragment();
            if (!run.charFormat().hasProperty(QTextFormat::ForegroundBrush))
                continue;
            ExtraSelection s{QTextCursor(document()), {}};
            s.cursor.setPosition(run.position());
            s.cursor.setPosition(run.position() + run.length(), QTextCursor::KeepAnchor);
            const bool black = (run.charFormat().foreground().color().rgb() & 0xFFFFFF) == 0;
            s.format.setForeground(black ? ink : QColor::fromRgb(*m_chapterColours));
            s.format.setProperty(chapterColourProperty, true);
            selections.append(s);
        }
    }
    setExtraSelections(selections);
}
