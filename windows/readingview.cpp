// SPDX-License-Identifier: MIT
#include "readingview.h"

#include "findbar.h"
#include "reader/palette.h"
#include "readingfoot.h"
#include "platform/application.h"
#include "platform/colour.h"
#include "platform/guard.h"
#include "richtext/control/richedit.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The text view's line pitch (none: the book's), in the face the reader's settings give it.
void setPitch(RichEdit &text, std::optional<qreal> pitch) {
    ViewStyle style = text.Style();
    style.linePitch = pitch;
    text.SetViewStyle(style);
}

constexpr int margin = 24;     // at least beside the text
constexpr int headRoom = 12;   // above the text
constexpr int footRoom = 8;    // between the text and the foot, and below the foot
constexpr int pageGap = 56;    // between two pages side by side
constexpr int findBarHeight = 44;

// The face a paragraph's text is set in, as the layout resolves it.
QFont faceOf(const QTextBlock &block) {
    QTextCursor at(block);
    at.movePosition(QTextCursor::NextCharacter);
    return at.charFormat().font().resolve(block.document()->defaultFont());
}

// The page on the left of an open book: the text view's next page, drawn as the view draws its own.
class FacingPage : public QWidget {
public:
    explicit FacingPage(QWidget *parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setObjectName(QStringLiteral("FacingPage"));
        setAccessibleName(QStringLiteral("الصفحة التالية"));
        hide();
    }
    RichEdit *text = nullptr;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), text ? text->palette().color(QPalette::Base) : Qt::white);
        if (text)
            text->DrawPageAfter(painter, 1);
    }
};

} // namespace

ReadingView::ReadingView(QWidget *reader, Reader asks)
    : QWidget(reader, Qt::Window | Qt::WindowStaysOnTopHint), findBar(new FindBar(this, asks.findMode)),
      foot(new ReadingFoot(this)), m_facing(new FacingPage(this)), m_keys(this, [this](int key) {
          if (key == Qt::Key_Escape)
              escape();
      }),
      m_reader(std::move(asks)) {
    setAccessibleName(QStringLiteral("نافذة القراءة"));
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    setMinimumSize(320, 240);
    m_footDue.setSingleShot(true);
    m_footDue.setInterval(0);
    connectGuarded(&m_footDue, &QTimer::timeout, this, [this] { sayWhereTheReaderIs(); });
    connectGuarded(foot->bar, &BookBar::placeChosen, this,
                   [this](int chapter, int position) { emit placeChosen(chapter, position); });
}

void ReadingView::SetTheme(const palette::Theme &theme) {
    m_paper = theme.paper;
    m_ink = theme.ink;
    setRoleColour(*this, QPalette::Window, theme.paper);
    findBar->SetColours(theme.paper, theme.ink);
    foot->SetColours(theme.paper, theme.ink, palette::quietInk(theme));
    m_facing->update();
}

void ReadingView::SetBook(const BookLengths &book) {
    foot->SetBook(book);
}

void ReadingView::SetLayout(const ReadingLayout &layout) {
    if (layout == m_layout)
        return;
    m_layout = layout;
    if (!m_text)
        return;
    const int top = m_text->TopPosition();
    setPitch(*m_text, m_layout.lineSpacing);
    placeColumns();
    m_text->ScrollToTop(top);
    m_shownAt = -1;
}

// A size of its own: most of the screen's height, and room for two pages where the screen has it.
QRect ReadingView::firstPlace() const {
    const QScreen *screen = m_home->window()->screen();
    const QRect area = screen->availableGeometry();
    const QSize size(area.width() * 7 / 10, area.height() * 9 / 10);
    return QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

QRect ReadingView::keptGeometry() const {
    return normalGeometry();
}

void ReadingView::enter(RichEdit *text, int chapter, const QString &heading,
                        std::optional<QRect> kept) {
    m_home = text->parentWidget();
    m_homeRect = text->geometry();
    m_homeFrame = text->frameStyle();
    m_homePitch = text->Style().linePitch;
    m_cameWith = text->TopPosition();
    m_text = text;
    static_cast<FacingPage *>(m_facing)->text = text;
    m_sizeWatch = connectGuarded(text, &RichEdit::sizeStepChanged, this,
                                 [this](int top) { sizeStepChanged(top); });
    m_scrollWatch = connectGuarded(text->verticalScrollBar(), &QScrollBar::valueChanged, this,
                                   [this] {
                                       m_facing->update();
                                       updateFoot();
                                   });
    text->viewport()->installEventFilter(this);
    addActions(text->actions()); // the reader's keys from the find bar too
    const bool onScreen = kept && QGuiApplication::screenAt(kept->center()) != nullptr;
    text->LayOutOnce([&] {
        text->setParent(this);
        text->setFrameStyle(QFrame::NoFrame);
        text->SetScrollBarShown(false);
        text->SetWholeLines(true);
        if (!isVisible())
            setGeometry(onScreen ? *kept : firstPlace());
        takeChapter(chapter, heading);
    });
    text->show();
    show();
    raise();
    activateWindow();
    text->setFocus();
    text->ScrollToTop(m_cameWith);
    m_shownAt = text->verticalScrollBar()->value();
    sayWhereTheReaderIs(); // in the window's first painting
}

void ReadingView::leave() {
    RichEdit *text = m_text;
    const bool moved = text->verticalScrollBar()->value() != m_shownAt;
    const int top = moved ? text->TopPosition() : m_cameWith;
    findBar->close();
    hide();
    disconnect(m_sizeWatch);
    disconnect(m_scrollWatch);
    text->viewport()->removeEventFilter(this);
    for (QAction *action : text->actions())
        removeAction(action);
    m_text = nullptr;
    static_cast<FacingPage *>(m_facing)->text = nullptr;
    text->LayOutOnce([&] {
        setPitch(*text, m_homePitch);
        text->SetPagesTurned(1);
        text->SetWholeLines(false);
        text->SetScrollBarShown(true);
        text->setParent(m_home);
        text->setGeometry(m_homeRect);
        text->setFrameStyle(m_homeFrame);
    });
    text->show();
    text->ScrollToTop(top);
    m_home->window()->activateWindow();
    text->setFocus();
    emit left();
}

void ReadingView::toggleFullScreen() {
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
    raise();
    activateWindow();
}

void ReadingView::openFind() {
    if (!m_text)
        return;
    findBar->open(m_text);
    placeColumns();
}

// The find bar goes first, then a voice being read (the reader's), then the window.
void ReadingView::escape() {
    if (!m_text)
        return;
    if (findBar->isVisible()) {
        findBar->close();
        placeColumns();
        return;
    }
    if (m_reader.escapeTaken && m_reader.escapeTaken())
        return;
    leave();
}

// The desktop's close button goes back to the reader; the window is kept for the next time.
void ReadingView::closeEvent(QCloseEvent *event) {
    event->ignore();
    if (m_text)
        guarded([this] { leave(); });
}

// Whatever the text view draws anew of its page, the facing page draws anew of its own.
bool ReadingView::eventFilter(QObject *watched, QEvent *event) {
    if (m_text && watched == m_text->viewport() && event->type() == QEvent::Paint &&
        m_facing->isVisible())
        m_facing->update();
    return QWidget::eventFilter(watched, event);
}

void ReadingView::chapterChanged(int chapter, const QString &heading) {
    const int top = m_text->TopPosition();
    m_text->LayOutOnce([&] { takeChapter(chapter, heading); });
    m_text->ScrollToTop(top);
    m_facing->update();
    sayWhereTheReaderIs(); // at once: the bar steps on from this chapter

}

// The chapter's title on the window, its text in the window's spacing, the column measured for
// it; the foot's words in its face.
void ReadingView::takeChapter(int chapter, const QString &heading) {
    m_shownAt = -1;
    m_chapter = chapter;
    m_title = heading;
    setWindowTitle(Application::instance().captionFor(heading));
    setPitch(*m_text, m_layout.lineSpacing);
    QFont face = faceOf(m_text->document()->firstBlock().next());
    face.setPixelSize(qMax(11, QFontInfo(face).pixelSize() * 4 / 5));
    foot->SetFace(face);
    placeColumns();
}

void ReadingView::updateFoot() {
    m_footDue.start();
}

void ReadingView::sayWhereTheReaderIs() {
    m_footDue.stop();
    if (!m_text)
        return;
    const RichEdit::PagePlace place = m_text->PagesAt();
    foot->SetProgress({m_title, m_chapter, place.page, place.pages, m_text->PagesTurned(),
                       m_text->TopPosition(), m_text->TextLength()});
}

int ReadingView::pagesShown() const {
    return m_text ? m_text->PagesTurned() : 0;
}

// A larger or smaller text takes a column of its own measure; the line at the top stays.
void ReadingView::sizeStepChanged(int top) {
    placeColumns();
    m_text->ScrollToTop(top);
    m_shownAt = -1;
    updateFoot();
}

void ReadingView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (!m_text)
        return;
    const int top = m_text->TopPosition();
    placeColumns();
    m_text->ScrollToTop(top);
    updateFoot();
}

// The find bar across the head when it is open; below it the column centred, or two side by
// side with a gap between them, the first on the right, each as tall as the window allows.
void ReadingView::placeColumns() {
    const int bar = findBar->isVisible() ? findBarHeight : 0;
    findBar->setGeometry(0, 0, width(), bar);
    const int column = qMax(1, qMin(columnWidth(), width() - 2 * margin));
    const bool two = m_layout.pages == 2 && width() >= 2 * (column + margin) + pageGap;
    const int top = bar + headRoom;
    const int footHeight = foot->heightFor();
    const int height = qMax(1, this->height() - top - 2 * footRoom - footHeight);
    const int right = two ? width() / 2 + pageGap / 2 : (width() - column) / 2;
    m_text->setGeometry(right, top, column, height);
    const int footLeft = two ? width() / 2 - pageGap / 2 - column : right;
    foot->setGeometry(footLeft, this->height() - footRoom - footHeight,
                      right + column - footLeft, footHeight);
    m_text->SetPagesTurned(two ? 2 : 1);
    m_facing->setGeometry(width() / 2 - pageGap / 2 - column, top, column, height);
    m_facing->setVisible(two);
    m_facing->update();
}

// The measure in characters of the chapter's longest paragraph, on average, in its own face and
// size, with the text view's margins around them.
int ReadingView::columnWidth() const {
    const QTextDocument &document = *m_text->document();
    QTextBlock longest = document.firstBlock();
    for (QTextBlock b = longest; b.isValid(); b = b.next()) {
        if (b.length() > longest.length())
            longest = b;
    }
    const QString sample = longest.text().left(10 * m_layout.measure);
    // Measured on the device the text is laid out for, so a larger text size widens the column.
    QPaintDevice *device = document.documentLayout()->paintDevice();
    const QFontMetricsF metrics(faceOf(longest), device ? device : m_text->viewport());
    const qreal perCharacter = sample.isEmpty() ? metrics.averageCharWidth()
                                                : metrics.horizontalAdvance(sample) / sample.size();
    return qCeil(m_layout.measure * perCharacter + 2 * document.documentMargin());
}
