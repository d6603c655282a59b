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
#include <QPaintEvent>
#include <QLabel>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QPainter>
#include <QTextLayout>
#include <QFontMetricsF>
#include <QToolTip>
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
// And the reader's highlights.
constexpr int highlightProperty = QTextFormat::UserProperty + 28;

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
        drawHighlights();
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
    m_highlights.clear();
    m_highlightsInSight.clear();
    m_bookmarks.clear();
    // The view lets go of the document it showed but deletes only its own first one, so a
    // document this control loaded before is deleted here: else every chapter opened stays.
    QTextDocument *const previous = document()->parent() == this ? document() : nullptr;
    delete std::exchange(m_book, nullptr);
    m_shownStyle = {};
    hideFootLine();
    m_roomEnd = 0;
    setDocument(loaded.release());
    delete previous;
    m_waitingScroll = -1;
    restyle();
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
    delete std::exchange(m_book, nullptr);
    m_shownStyle = {};
    hideFootLine();
    m_highlights.clear();
    m_highlightsChanged = true;
    m_bookmarks.clear();
    m_roomEnd = 0;
    setPlainText(text);
    drawHighlights();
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
    drawHighlights();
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
    if (m_scrollBarShown)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    document()->setLayoutEnabled(true);
    if (m_scrollBarShown)
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void RichEdit::SetScrollBarShown(bool shown) {
    m_scrollBarShown = shown;
    setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void RichEdit::showEvent(QShowEvent *event) {
    QTextEdit::showEvent(event);
    if (!waitingForShow())
        return;
    layOut();
    handSelectionToView();
    if (m_waitingScroll >= 0)
        ScrollTo(std::exchange(m_waitingScroll, -1), m_waitingScrollFromTop);
    drawHighlights();
}

std::optional<qreal> RichEdit::nextPageTop(qreal top) const {
    const int height = viewport()->height();
    const std::optional<TextLine> fold = textlines::below(*document(), top + height);
    if (!fold)
        return std::nullopt;
    // A line taller than the view can only be shown a view at a time.
    return fold->top > top ? fold->top : top + height;
}

qreal RichEdit::wholeLinesBottom(qreal top) const {
    const qreal end = top + viewport()->height();
    const std::optional<TextLine> fold = textlines::below(*document(), end);
    if (!fold || fold->top <= top)
        return end;
    const std::optional<TextLine> above = textlines::previous(*fold);
    return above && above->bottom > top ? above->bottom : end;
}

// The pages after the one in view show highlights too.
void RichEdit::SetPagesTurned(int pages) {
    m_pagesTurned = qMax(1, pages);
    drawHighlights();
}

bool RichEdit::PageDown() {
    if (waitingForShow())
        return false;
    qreal top = verticalScrollBar()->value();
    for (int page = 0; page < m_pagesTurned; ++page) {
        const std::optional<qreal> next = nextPageTop(top);
        if (!next)
            return false;
        top = *next;
    }
    scrollTopTo(top);
    return true;
}

RichEdit::PagePlace RichEdit::PagesAt() const {
    PagePlace place;
    if (waitingForShow())
        return place;
    const qreal shown = verticalScrollBar()->value();
    place.pages = 0;
    for (std::optional<qreal> top = 0; top; top = nextPageTop(*top)) {
        ++place.pages;
        if (*top <= shown)
            place.page = place.pages;
    }
    return place;
}

void RichEdit::LayOutOnce(const std::function<void()> &changes) {
    if (waitingForShow()) {
        changes();
        return;
    }
    document()->setLayoutEnabled(false);
    changes();
    document()->setLayoutEnabled(true);
}

void RichEdit::SetWholeLines(bool whole) {
    m_wholeLines = whole;
    viewport()->update();
}

// The view's own drawing of the text, the cut line at the foot left out when whole lines are asked.
void RichEdit::paintText(QPaintEvent *event) {
    if (!m_wholeLines || waitingForShow()) {
        QTextEdit::paintEvent(event);
        return;
    }
    const int top = verticalScrollBar()->value();
    const int bottom = qFloor(wholeLinesBottom(top)) - top;
    QPaintEvent within(event->region().intersected(QRect(0, 0, viewport()->width(), bottom)));
    QTextEdit::paintEvent(&within);
}

void RichEdit::DrawPageAfter(QPainter &painter, int after) const {
    if (waitingForShow())
        return;
    std::optional<qreal> top = verticalScrollBar()->value();
    for (int page = 0; page < after && top; ++page)
        top = nextPageTop(*top);
    if (!top)
        return;
    const qreal bottom = wholeLinesBottom(*top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = QRectF(0, *top, viewport()->width(), bottom - *top);
    for (const ExtraSelection &s : extraSelections())
        context.selections.append({s.cursor, s.format});
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        QTextCharFormat selected;
        selected.setBackground(palette().brush(group, QPalette::Highlight));
        selected.setForeground(palette().brush(group, QPalette::HighlightedText));
        context.selections.append({cursor, selected});
    }
    painter.save();
    painter.translate(0, -*top);
    painter.setClipRect(context.clip);
    document()->documentLayout()->draw(&painter, context);
    painter.restore();
    const int scrolled = verticalScrollBar()->value();
    paintMarks(painter, scrolled - qFloor(*top),
               QRect(0, 0, viewport()->width(), qFloor(bottom - *top)));
}

bool RichEdit::PageUp() {
    if (waitingForShow() || verticalScrollBar()->value() == 0)
        return false;
    for (int page = 0; page < m_pagesTurned && verticalScrollBar()->value() > 0; ++page)
        pageUpOnce();
    return true;
}

void RichEdit::pageUpOnce() {
    const int top = verticalScrollBar()->value();
    const std::optional<TextLine> first = textlines::below(*document(), top);
    const std::optional<TextLine> before =
        first ? textlines::previous(*first) : textlines::last(*document());
    if (!before) {
        scrollTopTo(0);
        return;
    }
    // The view's top may rise to here with the line before the top line still whole.
    const qreal highest = before->bottom - viewport()->height();
    TextLine line = *before;
    for (std::optional<TextLine> up = textlines::previous(line); up && up->top >= highest;
         up = textlines::previous(*up))
        line = *up;
    scrollTopTo(textlines::previous(line) ? line.top : 0);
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
    drawHighlights();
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
    // From the book's document, which holds the same text at the same positions, so the copy
    // keeps the book's faces whatever the view draws.
    const QTextDocument &book = BookDocument();
    QTextCursor cursor(const_cast<QTextDocument *>(&book));
    cursor.setPosition(textCursor().selectionStart());
    cursor.setPosition(textCursor().selectionEnd(), QTextCursor::KeepAnchor);
    // The breaks the loading put in long runs go too.
    auto *data = new QMimeData;
    data->setHtml(cursor.selection().toHtml().remove(QChar(loadedBreak)));
    QString text = plainText(book, cursor.selectionStart(), cursor.selectionEnd());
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
    m_colours = colours;
    // The selection shows only while the control has the focus: out of focus it is drawn
    // in the background colour, unless it is to show all the same.
    QPalette p = withTextColours(palette(), colours);
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               QColor::fromRgb(m_selectionUnfocused ? colours.selection : colours.paper));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               QColor::fromRgb(m_selectionUnfocused ? colours.selectedInk : colours.ink));
    setPalette(p);
    if (m_chapterColours)
        drawChapterColours();
}

void RichEdit::ShowSelectionUnfocused(bool shown) {
    m_selectionUnfocused = shown;
    SetColours(m_colours);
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

const QTextDocument &RichEdit::BookDocument() const {
    return m_book ? *m_book : *document();
}

void RichEdit::SetViewStyle(const ViewStyle &style) {
    if (style == m_style)
        return;
    const int top = TopPosition();
    m_style = style;
    restyle();
    ScrollToTop(top);
}

namespace {

bool holdsArabic(const QString &text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.script() == QChar::Script_Arabic; });
}

// The natural line height of the paragraph's largest face, as a multiple of its type size.
qreal naturalHeight(const QTextBlock &block) {
    const QFont base = block.document()->defaultFont();
    QFont largest = block.charFormat().font().resolve(base);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QFont font = it.fragment().charFormat().font().resolve(base);
        if (font.pointSizeF() > largest.pointSizeF())
            largest = font;
    }
    largest.setPixelSize(100);
    return QFontMetricsF(largest).height() / 100;
}

} // namespace

// The document shown takes the view's style over the book's formats, which are kept aside in
// a copy while the style is not the document's own. Only formats change, in one edit, and the
// view says nothing of a changed text: it is the same, and read aloud, which stops on a new
// text, goes on.
void RichEdit::restyle() {
    const bool own = m_style == ViewStyle{};
    if (own && !m_book)
        return;
    if (!m_book)
        m_book = document()->clone(this);
    // Only what changes is set again: the runs for another face, the paragraphs for another
    // pitch, or for the same pitch in another face (it is measured in the face drawn).
    const bool faces = m_style.face != m_shownStyle.face;
    const bool pitches =
        m_style.linePitch != m_shownStyle.linePitch || (faces && m_style.linePitch);
    QTextDocument *shown = document();
    {
        const QSignalBlocker sameText(this);
        QTextCursor edit(shown);
        edit.beginEditBlock();
        for (QTextBlock block = m_book->begin(); block.isValid(); block = block.next()) {
            // Each run's face first: the pitch is measured in the face the line is drawn in.
            for (auto it = block.begin(); faces && !it.atEnd(); ++it) {
                const QTextFragment run = it.fragment();
                QTextCharFormat format = run.charFormat();
                if (!m_style.face.isEmpty() && holdsArabic(run.text())) {
                    format.setFontFamily(m_style.face);
                    format.setFontFamilies({m_style.face});
                }
                edit.setPosition(run.position());
                edit.setPosition(run.position() + run.length(), QTextCursor::KeepAnchor);
                edit.setCharFormat(format);
            }
            if (!pitches)
                continue;
            QTextBlockFormat blockFormat = block.blockFormat();
            if (m_style.linePitch)
                blockFormat.setLineHeight(100 * *m_style.linePitch /
                                              naturalHeight(shown->findBlock(block.position())),
                                          QTextBlockFormat::ProportionalHeight);
            edit.setPosition(block.position());
            edit.setBlockFormat(blockFormat);
        }
        edit.endEditBlock();
    }
    m_shownStyle = m_style;
    if (own)
        delete std::exchange(m_book, nullptr);
    if (!waitingForShow())
        viewport()->update();
}

void RichEdit::SetHighlights(const QList<TextHighlight> &highlights) {
    m_highlights = highlights;
    m_highlightsChanged = true;
    drawHighlights();
    viewport()->update();
}

void RichEdit::SetBookmarks(const QList<int> &positions) {
    m_bookmarks = positions;
    viewport()->update();
}

// The highlights go first among the view's extra selections, so that the chapter's colours and
// the read-aloud mark, drawn after them, show over them. Only those in the paragraphs in sight
// are handed to the view: it measures every extra selection it is given, which would lay the
// whole chapter out at its opening.
void RichEdit::drawHighlights() {
    if (m_highlights.isEmpty() && m_highlightsInSight.isEmpty() && !m_highlightsChanged)
        return;
    QList<ExtraSelection> selections;
    QList<int> inSight;
    const int length = TextLength();
    const std::pair<int, int> sight = positionsInSight();
    for (int i = 0; i < m_highlights.size(); ++i) {
        const TextHighlight &h = m_highlights[i];
        const int start = qBound(0, h.start, length);
        const int end = qBound(start, h.start + h.length, length);
        if (end == start || end < sight.first || start > sight.second)
            continue;
        inSight << i;
        ExtraSelection s{QTextCursor(document()), {}};
        s.cursor.setPosition(start);
        s.cursor.setPosition(end, QTextCursor::KeepAnchor);
        s.format.setBackground(QColor::fromRgb(h.colour));
        s.format.setProperty(highlightProperty, true);
        selections.append(s);
    }
    if (inSight == m_highlightsInSight && !m_highlightsChanged)
        return;
    m_highlightsInSight = inSight;
    m_highlightsChanged = false;
    for (const ExtraSelection &s : extraSelections())
        if (!s.format.hasProperty(highlightProperty))
            selections.append(s);
    setExtraSelections(selections);
}

// From the first position of the paragraph at the top of the view to the last of the one at
// its foot, or at the foot of the last page shown beside it; none while the text waits for
// the show.
std::pair<int, int> RichEdit::positionsInSight() const {
    if (waitingForShow())
        return {1, 0};
    const int top = verticalScrollBar()->value();
    // The pages drawn after the one in view each hold a view's height at most.
    const int foot = top + viewport()->height() * m_pagesTurned;
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const int first = layout->hitTest(QPointF(0, top), Qt::FuzzyHit);
    const int last = qMax(layout->hitTest(QPointF(0, foot), Qt::FuzzyHit),
                          layout->hitTest(QPointF(viewport()->width(), foot), Qt::FuzzyHit));
    const QTextBlock from = document()->findBlock(qMax(0, first));
    const QTextBlock to = document()->findBlock(qMax(0, last));
    return {from.position(), to.position() + to.length()};
}

int RichEdit::HighlightAt(int position) const {
    for (qsizetype i = m_highlights.size() - 1; i >= 0; --i) {
        const TextHighlight &h = m_highlights[i];
        if (position >= h.start && position < h.start + h.length)
            return int(i);
    }
    return -1;
}

int RichEdit::PositionAt(QPoint at) const {
    if (waitingForShow())
        return -1;
    const QPointF inDocument(at.x() + horizontalScrollBar()->value(),
                             at.y() + verticalScrollBar()->value());
    return document()->documentLayout()->hitTest(inDocument, Qt::ExactHit);
}

// Only a line laid out already: what is out of sight is never laid out for a mark.
QRectF RichEdit::lineRectAt(int position) const {
    if (waitingForShow() || position < 0 || position > TextLength())
        return {};
    const QTextBlock block = document()->findBlock(position);
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return {};
    const QTextLine line = layout->lineForTextPosition(position - block.position());
    if (!line.isValid())
        return {};
    const QPointF origin = document()->documentLayout()->blockBoundingRect(block).topLeft();
    const bool rightToLeft = block.textDirection() == Qt::RightToLeft;
    QRectF text = line.naturalTextRect().translated(origin);
    // The line's whole height, its text's end edge: where a mark at its end stands.
    text.setTop(origin.y() + line.y());
    text.setHeight(line.height());
    if (rightToLeft)
        text.setRight(text.left());
    else
        text.setLeft(text.right());
    return text.translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

// A small round mark just past the end of the line the highlight ends on, within the view.
QRect RichEdit::NoteMarkRect(int i) const {
    if (i < 0 || i >= m_highlights.size() || m_highlights[i].note.isEmpty())
        return {};
    const TextHighlight &h = m_highlights[i];
    const int end = qMax(h.start, h.start + h.length - 1);
    const QRectF line = lineRectAt(end);
    if (line.height() <= 0)
        return {};
    const int size = qBound(6, qRound(line.height() / 5), 10);
    const bool rightToLeft = document()->findBlock(end).textDirection() == Qt::RightToLeft;
    int x = rightToLeft ? qRound(line.left()) - size - 1 : qRound(line.right()) + 1;
    x = qBound(0, x, viewport()->width() - size);
    // High in the line, as a note's sign stands, clear of the letters of a full line's end.
    return QRect(x, qRound(line.top()) + 2, size, size);
}

// A thin ribbon down the line's start edge, at the view's border.
QRect RichEdit::bookmarkRect(int position) const {
    const QRectF line = lineRectAt(position);
    if (line.height() <= 0)
        return {};
    const int width = 4;
    const bool rightToLeft = document()->findBlock(position).textDirection() == Qt::RightToLeft;
    const int x = rightToLeft ? viewport()->width() - width : 0;
    return QRect(x, qRound(line.top()), width, qRound(line.height()));
}

// Over the text the view drew: the notes' marks and the bookmarks' ribbons in sight.
void RichEdit::paintEvent(QPaintEvent *event) {
    paintText(event);
    if (m_bookmarks.isEmpty() && m_highlights.isEmpty())
        return;
    QPainter painter(viewport());
    paintMarks(painter, 0, viewport()->rect());
}

void RichEdit::paintMarks(QPainter &painter, int offset, const QRect &within) const {
    painter.save();
    painter.setClipRect(within);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::Active, QPalette::Text);
    for (int i = 0; i < m_highlights.size(); ++i) {
        const QRect mark = NoteMarkRect(i).translated(0, offset);
        if (mark.isEmpty() || !within.intersects(mark))
            continue;
        painter.setPen(QPen(ink, 1));
        painter.setBrush(QColor::fromRgb(m_highlights[i].colour).darker(130));
        painter.drawEllipse(QRectF(mark).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Active, QPalette::Highlight));
    for (int position : std::as_const(m_bookmarks)) {
        const QRect ribbon = bookmarkRect(position).translated(0, offset);
        if (!ribbon.isEmpty() && within.intersects(ribbon))
            painter.drawRect(ribbon);
    }
    painter.restore();
}

// Pointing at a note's mark, or at its highlight's text, shows the note.
bool RichEdit::viewportEvent(QEvent *event) {
    if (event->type() != QEvent::ToolTip)
        return QTextEdit::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    int shown = -1;
    for (int i = 0; i < m_highlights.size() && shown < 0; ++i) {
        if (NoteMarkRect(i).adjusted(-3, -3, 3, 3).contains(help->pos()))
            shown = i;
    }
    if (shown < 0) {
        const int under = HighlightAt(PositionAt(help->pos()));
        if (under >= 0 && !m_highlights[under].note.isEmpty())
            shown = under;
    }
    if (shown < 0) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), m_highlights[shown].note, viewport());
    return true;
}
