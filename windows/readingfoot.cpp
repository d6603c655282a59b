// SPDX-License-Identifier: MIT
#include "readingfoot.h"

#include "hitcontext.h"
#include "platform/colour.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <numeric>

namespace {

// Shows how far the reader has come, as words and as a bar of the whole book, and turns a click or
// key on that bar into a place to go to. Chapter lengths and progress come in separately, and
// either one makes say() write everything again from the two together. The lengths are the shared
// yardstick: share() turns a place into a fraction of the book and placeAt() turns a fraction
// back. A click or a chapter key does not move the bar itself: it emits placeChosen, and the bar
// follows when the new progress comes back through SetProgress.
constexpr int barHeight = 14; // the bar's room; it is drawn thinner in its middle
constexpr int drawnBar = 4;
constexpr int gap = 24;

// The bar as a screen reader finds it: a slider, its value in words.
class BookBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit BookBarAccessible(BookBar *bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        // Without this the value methods below would never be found, as the base class does not
        // know of them. The cast matters too: the two bases lie at different addresses in the
        // object, and the caller takes the void pointer for exactly this interface.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return bar()->valueText();
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return bar()->value(); }
    void setCurrentValue(const QVariant &value) override { bar()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    BookBar *bar() const { return static_cast<BookBar *>(widget()); }
};

// Qt asks an installed factory about objects of many classes, so anything but a BookBar gets
// nullptr and is left to the other factories.
QAccessibleInterface *forBookBar(const QString &className, QObject *object) {
    if (className == QLatin1String("BookBar") && object && object->isWidgetType())
        return new BookBarAccessible(static_cast<BookBar *>(object));
    return nullptr;
}

} // namespace

// The total is summed from m_chapters, not from the parameter, which has been moved from by then;
// this relies on m_chapters being declared before m_total. The qint64 start value makes the whole
// sum 64-bit.
BookLengths::BookLengths(std::vector<int> chapters)
    : m_chapters(std::move(chapters)),
      m_total(std::accumulate(m_chapters.begin(), m_chapters.end(), qint64(0))) {}

// With chapters of 100, 300 and 600 characters, position 150 of chapter 2 gives (100 + 150) / 1000
// = 0.25. A position past the chapter's end counts as its end, and an unknown book or chapter
// gives 0, which also keeps the division from a total of zero.
double BookLengths::share(int chapter, int position) const {
    if (!known() || chapter < 1 || chapter > chapters())
        return 0;
    const qint64 before = std::accumulate(m_chapters.begin(), m_chapters.begin() + chapter - 1, qint64(0));
    return double(before + qBound(0, position, m_chapters[chapter - 1])) / double(m_total);
}

std::pair<int, int> BookLengths::placeAt(double share) const {
    if (!known())
        return {1, 0};
    // The inverse of share(): for chapters of 100, 300 and 600, a share of 0.25 is character 250;
    // less the first 100, that is position 150 of chapter 2.
    qint64 at = qint64(qBound(0.0, share, 1.0) * double(m_total));
    for (int n = 1; n <= chapters(); ++n) {
        // A place exactly on a boundary belongs to the chapter that starts there, as the test is
        // strict. The last chapter takes whatever remains, so a share of 1 gives its end.
        if (at < m_chapters[n - 1] || n == chapters())
            return {n, int(qMin<qint64>(at, m_chapters[n - 1]))};
        at -= m_chapters[n - 1];
    }
    return {1, 0};
}

QString pageText(int page, int shown, int pages) {
    // The last page is named alone even when two are side by side, as nothing follows it; the qMin
    // keeps a wider range from running past the last page.
    if (shown > 1 && page < pages)
        return QStringLiteral("صفحة %1–%2 من %3").arg(page).arg(qMin(pages, page + shown - 1)).arg(pages);
    return QStringLiteral("صفحة %1 من %2").arg(page).arg(pages);
}

QString timeLeftText(int charactersLeft) {
    // Rounded to the nearest minute: 3500 characters give (3500 + 500) / 1000 = 4, and 499 give 0,
    // which is worded as less than a minute. A negative count is taken as 0.
    const int minutes = (qMax(0, charactersLeft) + charactersPerMinute / 2) / charactersPerMinute;
    if (minutes == 0)
        return QStringLiteral("أقل من دقيقة باقية في الفصل");
    return QStringLiteral("نحو ") +
           counted(minutes, QStringLiteral("دقيقة"), QStringLiteral("دقيقتين"),
                   QStringLiteral("دقيقة"), QStringLiteral("دقائق"), QStringLiteral("دقيقة")) +
           QStringLiteral(" باقية في الفصل");
}

QString shareText(double share) {
    // Rounded down, so that 100 appears only at the very end: a share of 0.999 reads as 99.
    return QStringLiteral("%1٪ من الكتاب").arg(qFloor(qBound(0.0, share, 1.0) * 100));
}

BookBar::BookBar(QWidget *parent) : QAbstractSlider(parent) {
    // A function's static is initialised once, so the factory is installed with the first bar and
    // not again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(forBookBar);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("BookBar"));
    setAccessibleName(QStringLiteral("موضع القراءة في الكتاب"));
    setRange(0, steps);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize BookBar::sizeHint() const {
    return {200, barHeight};
}

void BookBar::SetPlace(int chapter, double share, const QString &chapterTitle) {
    // Set before the value, so that whoever is told of the new value finds valueText() already
    // naming the new chapter.
    m_chapter = chapter;
    m_title = chapterTitle;
    const int value = qRound(share * steps);
    if (value != this->value()) {
        setValue(value);
    } else {
        // setValue() announces a change only when the number differs. The chapter or its title can
        // change within the same thousandth, and they are part of the spoken value, so the change
        // is announced here.
        QAccessibleValueChangeEvent changed(this, value);
        QAccessible::updateAccessibility(&changed);
    }
    update();
}

void BookBar::SetColours(QRgb paper, QRgb ink, QRgb mark) {
    m_paper = paper;
    m_ink = ink;
    m_mark = mark;
    update();
}

QString BookBar::valueText() const {
    const QString read = shareText(double(value()) / steps);
    // Chapter 0 stands for none, so only the share is said.
    if (m_chapter == 0)
        return read;
    return read + QStringLiteral("، الفصل %1").arg(m_chapter) +
           (m_title.isEmpty() ? QString() : QStringLiteral(": ") + m_title);
}

// From the right edge: the book's start. The part read in the ink, the rest in the marks'
// colour; a short upright at each chapter's start, the focus as a frame.
void BookBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(m_paper));
    const int y = (height() - drawnBar) / 2;
    // The value counts from the right: at 250 of 1000 on a bar 400 wide, 100 pixels are read, and
    // the ink starts at x = 300.
    const int read = qRound(double(value()) / steps * width());
    painter.fillRect(QRect(0, y, width() - read, drawnBar), QColor::fromRgb(m_mark));
    painter.fillRect(QRect(width() - read, y, read, drawnBar), QColor::fromRgb(m_ink));
    // Starts at 2, as the first chapter begins at the right edge itself.
    for (int n = 2; n <= m_book.chapters(); ++n) {
        const int x = width() - qRound(m_book.chapterStart(n) * width());
        painter.fillRect(QRect(x - 1, y - 3, 2, drawnBar + 6), QColor::fromRgb(m_ink));
    }
    if (hasFocus()) {
        painter.setPen(QColor::fromRgb(m_ink));
        // One less each way, as drawRect() draws its right and bottom lines one pixel beyond the
        // rectangle's size.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void BookBar::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !m_book.known() || width() == 0)
        return;
    // Measured from the right edge, as the bar is painted: x = 300 of 400 is a share of 0.25.
    // placeAt() bounds a share outside 0 to 1.
    const double share = 1.0 - event->position().x() / width();
    const auto [chapter, position] = m_book.placeAt(share);
    emit placeChosen(chapter, position);
}

void BookBar::keyPressEvent(QKeyEvent *event) {
    // Past this point the book has at least one chapter, which chooseChapter() needs for its
    // bounds.
    if (!m_book.known() || m_chapter == 0) {
        QAbstractSlider::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        chooseChapter(m_chapter + 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        chooseChapter(m_chapter - 1);
        break;
    case Qt::Key_Home:
        chooseChapter(1);
        break;
    case Qt::Key_End:
        chooseChapter(m_book.chapters());
        break;
    default:
        QAbstractSlider::keyPressEvent(event);
        return;
    }
    event->accept();
}

void BookBar::chooseChapter(int chapter) {
    chapter = qBound(1, chapter, m_book.chapters());
    // At either end of the book the bounded chapter is the current one and nothing is emitted, so
    // Home within the first chapter does not go back to its start.
    if (chapter != m_chapter)
        emit placeChosen(chapter, 0);
}

ReadingFoot::ReadingFoot(QWidget *parent)
    : QWidget(parent), title(new QLabel(this)), page(new QLabel(this)), share(new QLabel(this)),
      timeLeft(new QLabel(this)), bar(new BookBar(this)), marksButton(new QToolButton(this)),
      settingsButton(new QToolButton(this)) {
    setLayoutDirection(Qt::RightToLeft);
    title->setObjectName(QStringLiteral("FootTitle"));
    page->setObjectName(QStringLiteral("FootPage"));
    share->setObjectName(QStringLiteral("FootShare"));
    timeLeft->setObjectName(QStringLiteral("FootTimeLeft"));
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    page->setAlignment(Qt::AlignCenter);
    share->setAlignment(Qt::AlignCenter);
    timeLeft->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    marksButton->setObjectName(QStringLiteral("FootMarks"));
    settingsButton->setObjectName(QStringLiteral("FootSettings"));
    marksButton->setText(QStringLiteral("العلامات"));
    settingsButton->setText(QStringLiteral("إعدادات القراءة"));
    for (QToolButton *button : {marksButton, settingsButton}) {
        button->setAutoRaise(true);
        button->setAccessibleName(button->text());
    }
}

void ReadingFoot::SetBook(const BookLengths &book) {
    m_book = book;
    bar->SetBook(book);
    say();
}

void ReadingFoot::SetProgress(const ReadingProgress &progress) {
    // Equal progress stops here, because say() would have the bar announce its value again even
    // with nothing changed.
    if (progress == m_progress)
        return;
    m_progress = progress;
    say();
}

void ReadingFoot::say() {
    title->setText(m_progress.title);
    page->setText(pageText(m_progress.page, m_progress.shown, m_progress.pages));
    timeLeft->setText(timeLeftText(m_progress.length - m_progress.position));
    // Without lengths the share would always read 0, so it and the bar are hidden rather than
    // shown wrong.
    share->setVisible(m_book.known());
    const double read = m_book.share(m_progress.chapter, m_progress.position);
    share->setText(shareText(read));
    bar->setVisible(m_book.known());
    bar->SetPlace(m_progress.chapter, read, m_progress.title);
}

void ReadingFoot::SetColours(QRgb paper, QRgb ink, QRgb quiet) {
    for (QLabel *label : {title, page, share, timeLeft})
        setRoleColour(*label, QPalette::WindowText, quiet);
    bar->SetColours(paper, ink, quiet);
    for (QToolButton *button : {marksButton, settingsButton})
        setRoleColour(*button, QPalette::ButtonText, quiet);
}

void ReadingFoot::SetFace(const QFont &face) {
    for (QLabel *label : {title, page, share, timeLeft})
        label->setFont(face);
    for (QToolButton *button : {marksButton, settingsButton})
        button->setFont(face);
}

int ReadingFoot::heightFor() const {
    // The line of words, the bar and the 2 pixels resizeEvent() leaves between them; the two must
    // change together. The title's font serves for all the labels, as SetFace() gives them the
    // same one, so a new face changes this height.
    return title->fontMetrics().height() + barHeight + 2;
}

// The buttons at the left end, on the line of words; beside them the line of words across the top,
// the title at the right, the time left at the left, the page and the share between them; the
// bar under the whole line.
void ReadingFoot::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const int line = title->fontMetrics().height();
    int left = 0;
    for (QToolButton *button : {settingsButton, marksButton}) {
        const int width = button->sizeHint().width();
        button->setGeometry(left, 0, width, line);
        left += width + gap / 2;
    }
    const int words = qMax(0, width() - left);
    // The four labels tile the space exactly. With left = 200 and words = 800, a quarter is 200:
    // the time left takes 200 to 424, the share 424 to 600, the page 600 to 776 and the title 776
    // to 1000. The outer two get a gap more than a quarter, the inner two a gap less.
    const int quarter = words / 4;
    title->setGeometry(left + words - quarter - gap, 0, quarter + gap, line);
    page->setGeometry(left + words / 2, 0, quarter - gap, line);
    share->setGeometry(left + quarter + gap, 0, quarter - gap, line);
    timeLeft->setGeometry(left, 0, quarter + gap, line);
    bar->setGeometry(left, line + 2, words, barHeight);
}
