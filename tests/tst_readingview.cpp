// SPDX-License-Identifier: MIT
// The reader's reading window and its paging on the find book: in and out at the same line and
// selection, full screen and back, the column and the open book's two pages, the text re-flowed
// as the window changes size, the lines a screen holds, PageDown and PageUp by whole lines in
// both views, the next chapter offered at the end of a chapter, the window's place kept between
// runs, and the reader's commands (read aloud, the hit walk, the find bar, copy) in it.

#include "gui/findbook.h"
#include "gui/gui.h"
#include "gui/themes.h"
#include "gui/pagecheck.h"
#include "platform/edit.h"
#include "platform/hotspot.h"
#include "platform/listbox.h"
#include "richtext/control/richedit.h"
#include "windows/book.h"
#include "windows/layout.h"
#include "windows/readaloud.h"
#include "windows/findbar.h"
#include "windows/marks.h"
#include "windows/readingfoot.h"
#include "windows/readingview.h"
#include "windows/search.h"
#include "windows/windowset.h"
#include "windows/work.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QTemporaryDir>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <numeric>
#include <optional>

namespace {

constexpr int lastRow = 7;

QLabel *footLine() {
    return bookf->RichEdit1->findChild<QLabel *>();
}

bool inReadingView() {
    return bookf->RichEdit1->window() == bookf->readingView && bookf->readingView->isVisible();
}

} // namespace

class TestReadingView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void inAndOutAtTheSameLine_data();
    void inAndOutAtTheSameLine();
    void aDoubleClickBelowTheTitleStripStaysIn();
    void fullScreenAndBack();
    void theColumnInTheWindow_data();
    void theColumnInTheWindow();
    void twoPagesTurnedTogether();
    void resizedTheTextReflows();
    void aScreenOfLines();
    void theWindowKeptBetweenRuns();
    void theFindBarKeepsTheFocus();
    void copyInTheWindow();
    void aThemeDrawsTheWholeWindow();
    void theFootsWords_data();
    void theFootsWords();
    void progressOnAKnownChapter();
    void theBarOfTheBook();
    void theFootsButtons();
    void pagingByWholeLines_data();
    void pagingByWholeLines();
    void theNextChapterOffered_data();
    void theNextChapterOffered();
    void noneAfterTheLastChapter_data();
    void noneAfterTheLastChapter();
    void readAloudInTheReadingView();
    void theHitWalkInTheReadingView_data();
    void theHitWalkInTheReadingView();

private:
    void open(int row);
    void enter(const QString &how);
    void leave(const QString &how);
    void showIn(bool readingView);

    std::optional<gui::Session> m_session;
};

void TestReadingView::init() {
    m_session.emplace();
    createWindows(m_session->app);
    bookf->Show();
    QVERIFY(QTest::qWaitForWindowActive(bookf));
}

void TestReadingView::cleanup() {
    m_session.reset();
}

void TestReadingView::open(int row) {
    gui::clickRow(bookf->ListBox1, row);
    bookf->RichEdit1->setFocus();
    QTRY_VERIFY(bookf->RichEdit1->hasFocus());
}

// F11 from the text view, or a double-click on the title strip (left of the minimise button).
void TestReadingView::enter(const QString &how) {
    if (how == "F11") {
        QTest::keyClick(bookf->RichEdit1, Qt::Key_F11);
    } else {
        const QPoint at(300, bookf->control("ListBox1").rect.top() / 2);
        QTest::mouseDClick(bookf->windowHandle(), Qt::LeftButton, {}, at);
    }
    QTRY_VERIFY(inReadingView());
    QTRY_VERIFY(bookf->RichEdit1->hasFocus());
}

void TestReadingView::leave(const QString &how) {
    if (how == "close")
        bookf->readingView->close();
    else
        QTest::keyClick(bookf->RichEdit1, Qt::Key_Escape);
    QTRY_VERIFY(!bookf->readingView->isVisible());
    QTRY_VERIFY(bookf->RichEdit1->hasFocus());
}

void TestReadingView::showIn(bool readingView) {
    if (readingView)
        enter("F11");
}

void TestReadingView::inAndOutAtTheSameLine_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("pagesBefore");
    QTest::newRow("F11, the close button") << "F11"
                                           << "close" << 3;
    QTest::newRow("the title strip, Escape") << "double-click"
                                             << "Escape" << 5;
    QTest::newRow("from the top, Escape") << "F11"
                                          << "Escape" << 0;
}

// The top line of the window's view is the top line of the reading view (set at the column's
// measure, it may start earlier) and the top line again once back; the selection is the same
// throughout; back, the text view is where the layout puts it and second in the tab order.
void TestReadingView::inAndOutAtTheSameLine() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(int, pagesBefore);
    RichEdit *text = bookf->RichEdit1;
    open(lastRow);
    for (int i = 0; i < pagesBefore; ++i)
        QTest::keyClick(text, Qt::Key_PageDown);
    const int top = text->TopPosition();
    QCOMPARE(top > 0, pagesBefore > 0);
    text->SetSelStart(top + 300);
    text->SetSelLength(7);

    enter(in);
    const QList<pagecheck::Line> lines = pagecheck::lines(*text);
    const int first = pagecheck::firstBelow(lines, pagecheck::viewTop(*text));
    QVERIFY(lines[first].start <= top);
    QVERIFY(first + 1 == lines.size() || lines[first + 1].start > top);
    QVERIFY(pagecheck::topLineWhole(*text));
    QCOMPARE(text->SelStart(), top + 300);
    QCOMPARE(text->SelLength(), 7);

    leave(out);
    QCOMPARE(text->parentWidget(), bookf);
    QCOMPARE(text->geometry(), bookf->control("RichEdit1").rect);
    QCOMPARE(text->frameShape(), QFrame::Box);
    QCOMPARE(text->TopPosition(), top);
    QCOMPARE(text->SelStart(), top + 300);
    QCOMPARE(text->SelLength(), 7);
    QVERIFY(bookf->isActiveWindow());
    bookf->ListBox1->setFocus();
    QTest::keyClick(bookf->ListBox1, Qt::Key_Tab);
    QTRY_VERIFY(text->hasFocus());
}

// The picture below the chapter list is not the title strip.
void TestReadingView::aDoubleClickBelowTheTitleStripStaysIn() {
    open(1);
    const QRect list = bookf->control("ListBox1").rect;
    QTest::mouseDClick(bookf->windowHandle(), Qt::LeftButton, {},
                       QPoint(list.center().x(), list.bottom() + 12));
    QTest::qWait(50);
    QVERIFY(!bookf->readingView->isVisible());
    QCOMPARE(bookf->RichEdit1->parentWidget(), bookf);
}

// The line at the top of the view is the top line of the window before (set at another measure,
// it may start earlier).
static void sameTopLine(const RichEdit &text, int top) {
    const QList<pagecheck::Line> lines = pagecheck::lines(text);
    const int first = pagecheck::firstBelow(lines, pagecheck::viewTop(text));
    QVERIFY(lines[first].start <= top);
    QVERIFY(first + 1 == lines.size() || lines[first + 1].start > top);
    QVERIFY(pagecheck::topLineWhole(text));
}

// F11 in the window takes it to the whole screen and back to its place and size, the line at
// the top kept both ways; Escape from the whole screen goes back to the reader at that line.
void TestReadingView::fullScreenAndBack() {
    RichEdit *text = bookf->RichEdit1;
    ReadingView *view = bookf->readingView;
    open(lastRow);
    QTest::keyClick(text, Qt::Key_PageDown);
    QTest::keyClick(text, Qt::Key_PageDown);
    const int top = text->TopPosition();
    enter("F11");
    QVERIFY(!view->isFullScreen());
    QVERIFY(!view->windowFlags().testFlag(Qt::FramelessWindowHint));
    const QRect placed = view->geometry();
    QVERIFY(placed.width() < view->screen()->geometry().width());
    gui::commandKey(text, Qt::Key_F11);
    QTRY_VERIFY(view->isFullScreen());
    QTRY_COMPARE(view->geometry(), view->screen()->geometry());
    sameTopLine(*text, top);
    gui::commandKey(text, Qt::Key_F11);
    QTRY_VERIFY(!view->isFullScreen());
    QTRY_COMPARE(view->geometry(), placed);
    sameTopLine(*text, top);
    gui::commandKey(text, Qt::Key_F11);
    QTRY_VERIFY(view->isFullScreen());
    leave("Escape");
    QCOMPARE(text->TopPosition(), top);
    QVERIFY(text->verticalScrollBar()->isVisible());
}

void TestReadingView::theColumnInTheWindow_data() {
    QTest::addColumn<int>("sizeSteps");
    QTest::newRow("the book's size") << 0;
    QTest::newRow("a step larger, in the window") << 1;
    QTest::newRow("a step smaller, in the window") << -1;
}

// One page: the column centred in the window, no scroll bar, a full line of running text holding
// about sixty-eight characters at every text size, the line at the top kept through a change of
// size; the window's title is the chapter's.
void TestReadingView::theColumnInTheWindow() {
    QFETCH(int, sizeSteps);
    ReadingView *view = bookf->readingView;
    RichEdit *text = bookf->RichEdit1;
    view->SetLayout({.pages = 1});
    open(lastRow);
    QTest::keyClick(text, Qt::Key_PageDown);
    enter("F11");
    const int top = text->TopPosition();
    for (int i = 0; i < qAbs(sizeSteps); ++i)
        gui::commandKey(text, sizeSteps > 0 ? Qt::Key_Equal : Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(text->SizeStep(), sizeSteps);
    sameTopLine(*text, top);
    QCOMPARE(view->windowTitle(), QStringLiteral("Qavelund — ") + Form1->contents.line(lastRow));
    QVERIFY(!text->verticalScrollBar()->isVisible());
    QCOMPARE(view->pagesShown(), 1);
    const int left = text->geometry().left();
    const int right = view->width() - 1 - text->geometry().right();
    QVERIFY2(qAbs(left - right) <= 1, qPrintable(QString("%1 against %2").arg(left).arg(right)));

    const QTextBlock paragraph = text->document()->findBlockByNumber(1);
    QVERIFY(paragraph.layout()->lineCount() > 2);
    const int characters = paragraph.layout()->lineAt(0).textLength();
    QVERIFY2(characters >= 58 && characters <= 75, qPrintable(QString::number(characters)));
}

// A window wide enough for two measures shows two pages, the first on the right, the second
// going on from its first line not wholly shown; PageDown turns both (the new top line is the
// first the second page did not show whole), PageUp turns them back. Neither page cuts a line.
void TestReadingView::twoPagesTurnedTogether() {
    ReadingView *view = bookf->readingView;
    RichEdit *text = bookf->RichEdit1;
    view->SetLayout({.measure = 45});
    open(lastRow);
    enter("F11");
    view->resize(view->screen()->availableGeometry().width() - 40, view->height());
    QTRY_COMPARE(view->pagesShown(), 2);
    QWidget *facing = view->findChild<QWidget *>("FacingPage");
    QVERIFY(facing && facing->isVisible());
    QVERIFY(facing->geometry().right() < text->geometry().left());
    QCOMPARE(facing->size(), text->size());
    const palette::Rgb ink = palette::themes.front().ink;
    QVERIFY(gui::pixelsOf(facing, ink) > 0);

    const QList<pagecheck::Line> lines = pagecheck::lines(*text);
    const int before = pagecheck::viewTop(*text);
    const int second = pagecheck::firstBelow(lines, pagecheck::viewBottom(*text));
    const int third = pagecheck::firstBelow(lines, lines[second].top + text->viewport()->height());
    QVERIFY(second > 0 && third > second);
    QTest::keyClick(text, Qt::Key_PageDown);
    QCOMPARE(pagecheck::firstBelow(lines, pagecheck::viewTop(*text)), third);
    QVERIFY(pagecheck::topLineWhole(*text));
    QTest::keyClick(text, Qt::Key_PageUp);
    QCOMPARE(pagecheck::viewTop(*text), before);

    // Narrower than two measures, one page.
    view->resize(text->width() + 100, view->height());
    QTRY_COMPARE(view->pagesShown(), 1);
    QVERIFY(!facing->isVisible());
}

// Narrower, the text re-flows into more lines; shorter, the chapter takes more pages; the line at
// the top stays the top line.
void TestReadingView::resizedTheTextReflows() {
    ReadingView *view = bookf->readingView;
    RichEdit *text = bookf->RichEdit1;
    view->SetLayout({.pages = 1});
    open(lastRow);
    enter("F11");
    QTest::keyClick(text, Qt::Key_PageDown);
    QTest::keyClick(text, Qt::Key_PageDown);
    const int top = text->TopPosition();
    const QTextBlock paragraph = text->document()->findBlockByNumber(1);
    const int linesBefore = paragraph.layout()->lineCount();
    const RichEdit::PagePlace before = text->PagesAt();
    QVERIFY(before.page > 1 && before.pages > before.page);
    view->resize(text->width() / 2 + 60, view->height() * 2 / 3);
    QTRY_VERIFY(paragraph.layout()->lineCount() > linesBefore);
    sameTopLine(*text, top);
    QTRY_VERIFY(text->PagesAt().pages > before.pages);
}

// Full screen at the book's size, a page holds at least 20 whole lines on a 1024-line screen
// (26 on a 1080-line one), the pitch of its running text at most 1.9 times the type's size.
void TestReadingView::aScreenOfLines() {
    ReadingView *view = bookf->readingView;
    RichEdit *text = bookf->RichEdit1;
    open(lastRow);
    const QTextBlock paragraph = text->document()->findBlockByNumber(1);
    const auto pitch = [&] {
        text->document()->documentLayout()->blockBoundingRect(paragraph);
        return paragraph.layout()->lineAt(1).y() - paragraph.layout()->lineAt(0).y();
    };
    const qreal book = pitch();
    enter("F11");
    gui::commandKey(text, Qt::Key_F11);
    QTRY_VERIFY(view->isFullScreen());
    QTRY_COMPARE(view->geometry(), view->screen()->geometry());
    const QList<pagecheck::Line> lines = pagecheck::lines(*text);
    int whole = 0;
    for (const pagecheck::Line &line : lines)
        whole += line.top >= pagecheck::viewTop(*text) && line.bottom <= pagecheck::viewBottom(*text);
    const int screen = view->screen()->geometry().height();
    QVERIFY2(whole >= (screen >= 1080 ? 26 : screen >= 1024 ? 20 : 0),
             qPrintable(QString::number(whole)));
    qInfo("%d whole lines on a page of a %d-line screen", whole, screen);
    QVERIFY(paragraph.layout()->lineCount() > 2);
    QTextCursor at(paragraph);
    at.movePosition(QTextCursor::NextCharacter);
    const QFont face = at.charFormat().font().resolve(text->document()->defaultFont());
    const qreal size = face.pointSizeF() * text->logicalDpiY() / 72;
    QVERIFY2(pitch() <= 1.9 * size, qPrintable(QString("%1 for %2").arg(pitch()).arg(size)));
    // Back in the reader, the book's own spacing.
    leave("Escape");
    QCOMPARE(pitch(), book);
}

// The window's place and size, moved and resized by the user, are the next run's.
void TestReadingView::theWindowKeptBetweenRuns() {
    QTemporaryDir config;
    const auto run = [&] {
        m_session.reset();
        m_session.emplace();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        createWindows(m_session->app);
        bookf->Show();
        QVERIFY(QTest::qWaitForWindowActive(bookf));
        open(1);
        enter("F11");
    };
    run();
    const QRect kept(60, 50, 700, 560);
    bookf->readingView->setGeometry(kept);
    QTRY_COMPARE(bookf->readingView->geometry(), kept);
    leave("Escape");
    run();
    QTRY_COMPARE(bookf->readingView->geometry(), kept);
}

// Ctrl+F opens the window's find bar with its box focused; Enter finds the word in the chapter,
// selects it and draws it selected while the keys stay in the box; Escape closes the bar, the
// next Escape goes back to the reader.
void TestReadingView::theFindBarKeepsTheFocus() {
    RichEdit *text = bookf->RichEdit1;
    ReadingView *view = bookf->readingView;
    open(lastRow);
    enter("F11");
    gui::commandKey(text, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(view->findBar->isVisible());
    QTRY_VERIFY(view->findBar->box->hasFocus());
    QVERIFY(text->geometry().top() >= view->findBar->geometry().bottom());
    const QString word = text->document()->findBlockByNumber(1).text().section(u' ', 2, 2);
    view->findBar->box->SetText(word);
    const FindResult first = text->FindText(word, 0, text->TextLength());
    QVERIFY(first.start >= 0);
    QTest::keyClick(view->findBar->box, Qt::Key_Return);
    QTRY_COMPARE(text->SelStart(), first.start);
    QCOMPARE(text->SelLength(), first.length);
    QVERIFY(view->findBar->box->hasFocus());
    QVERIFY(gui::pixelsOf(text->viewport(), palette::themes.front().selection) > 0);
    const FindResult second = text->FindText(word, first.start + first.length,
                                             text->TextLength() - first.start - first.length);
    QTest::keyClick(view->findBar->box, Qt::Key_Return);
    QTRY_COMPARE(text->SelStart(), second.start >= 0 ? second.start : first.start);
    QVERIFY(view->findBar->box->hasFocus());

    QTest::keyClick(view->findBar->box, Qt::Key_Escape);
    QTRY_VERIFY(!view->findBar->isVisible());
    QTRY_VERIFY(text->hasFocus());
    QVERIFY(view->isVisible());
    leave("Escape");
    QVERIFY(m_session->boxes.seen.isEmpty());
}

// Ctrl+C in the window copies the selection.
void TestReadingView::copyInTheWindow() {
    RichEdit *text = bookf->RichEdit1;
    open(1);
    enter("F11");
    text->SetSelStart(20);
    text->SetSelLength(12);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), text->Text().mid(20, 12));
}

// In another row of the palette the whole window is the row's: no pixel of the paper row's paper.
void TestReadingView::aThemeDrawsTheWholeWindow() {
    open(lastRow);
    bookf->applyTheme(gui::dusk);
    enter("F11");
    ReadingView *view = bookf->readingView;
    QCOMPARE(gui::pixelsOf(view, palette::themes.front().paper), 0);
    const QImage shown = view->grab().toImage();
    QCOMPARE(shown.pixel(bookf->RichEdit1->geometry().left() / 2, view->height() / 2),
             QColor::fromRgb(gui::dusk.paper).rgb()); // beside the column
}

void TestReadingView::theFootsWords_data() {
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no minute") << timeLeftText(499) << "أقل من دقيقة باقية في الفصل";
    QTest::newRow("one") << timeLeftText(1400) << "نحو دقيقة باقية في الفصل";
    QTest::newRow("two") << timeLeftText(2300) << "نحو دقيقتين باقية في الفصل";
    QTest::newRow("five") << timeLeftText(5000) << "نحو 5 دقائق باقية في الفصل";
    QTest::newRow("twelve") << timeLeftText(11600) << "نحو 12 دقيقة باقية في الفصل";
    QTest::newRow("a page") << pageText(3, 1, 12) << "صفحة 3 من 12";
    QTest::newRow("two pages") << pageText(3, 2, 12) << "صفحة 3–4 من 12";
    QTest::newRow("the last page of two") << pageText(12, 2, 12) << "صفحة 12 من 12";
    QTest::newRow("a share") << shareText(0.349) << "34٪ من الكتاب";
}

// What the foot says, at a thousand characters a minute.
void TestReadingView::theFootsWords() {
    QFETCH(QString, said);
    QFETCH(QString, expected);
    QCOMPARE(said, expected);
}

// On the long last chapter: its title, the page among the pages PageDown walks through, the
// share of the book before the top line, the time its characters from there take.
void TestReadingView::progressOnAKnownChapter() {
    RichEdit *text = bookf->RichEdit1;
    ReadingView *view = bookf->readingView;
    qint64 total = 0, before = 0;
    for (int row = 0; row < bookf->ListBox1->count(); ++row) {
        open(row);
        total += text->TextLength();
        if (row < lastRow)
            before += text->TextLength();
    }
    open(lastRow);
    view->SetLayout({.pages = 1});
    enter("F11");
    ReadingFoot *foot = view->foot;
    QTRY_VERIFY(foot->share->isVisible());
    int pages = 1;
    while (text->PageDown())
        ++pages;
    text->ScrollToTop(0);
    QTRY_COMPARE(foot->title->text(), Form1->contents.line(lastRow));
    QTRY_COMPARE(foot->page->text(), QStringLiteral("صفحة 1 من %1").arg(pages));
    QTest::keyClick(text, Qt::Key_PageDown);
    QTest::keyClick(text, Qt::Key_PageDown);
    QTRY_COMPARE(foot->page->text(), QStringLiteral("صفحة 3 من %1").arg(pages));
    const int top = text->TopPosition();
    QCOMPARE(foot->share->text(), QStringLiteral("%1٪ من الكتاب").arg((before + top) * 100 / total));
    QCOMPARE(foot->timeLeft->text(), timeLeftText(text->TextLength() - top));
    QVERIFY(foot->geometry().top() >= text->geometry().bottom());
}

// A click on the bar opens the chapter under it; the arrows step from chapter to chapter; a
// screen reader finds a slider saying the share and the chapter.
void TestReadingView::theBarOfTheBook() {
    RichEdit *text = bookf->RichEdit1;
    ReadingView *view = bookf->readingView;
    open(1);
    enter("F11");
    BookBar *bar = view->foot->bar;
    QTRY_VERIFY(bar->isVisible());
    QAccessibleInterface *said = QAccessible::queryAccessibleInterface(bar);
    QVERIFY(said);
    QCOMPARE(said->role(), QAccessible::Slider);
    QVERIFY(said->valueInterface());
    QTRY_COMPARE(said->text(QAccessible::Value),
             view->foot->share->text() + QStringLiteral("، الفصل 2: ") + Form1->contents.line(1));

    // The middle of the bar lies in the long last chapter: half the book's characters before it.
    const int chapters = bookf->ListBox1->count();
    std::vector<int> lengths;
    for (int row = 0; row < chapters; ++row) {
        open(row);
        lengths.push_back(text->TextLength());
    }
    open(0);
    const int total = std::accumulate(lengths.begin(), lengths.end(), 0);
    const int before = std::accumulate(lengths.begin(), lengths.end() - 1, 0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
    QTRY_COMPARE(bookf->ListBox1->ItemIndex(), chapters - 1);
    const int middle = total / 2 - before;
    QVERIFY2(qAbs(text->TopPosition() - middle) < total / bar->width() + 200,
             qPrintable(QString("%1 against %2").arg(text->TopPosition()).arg(middle)));
    QVERIFY(inReadingView());

    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    QTRY_COMPARE(bookf->ListBox1->ItemIndex(), chapters - 2);
    QCOMPARE(text->TopPosition(), 0);
    QTest::keyClick(bar, Qt::Key_Home);
    QTRY_COMPARE(bookf->ListBox1->ItemIndex(), 0);
    QTest::keyClick(bar, Qt::Key_Left);
    QTRY_COMPARE(bookf->ListBox1->ItemIndex(), 1);
    QTest::keyClick(bar, Qt::Key_End);
    QTRY_COMPARE(bookf->ListBox1->ItemIndex(), chapters - 1);
    QVERIFY(bar->hasFocus());
    QTRY_VERIFY(said->text(QAccessible::Value).endsWith(Form1->contents.line(chapters - 1)));
}

// The foot's two buttons open the book's marks and the reading settings, from the window itself.
void TestReadingView::theFootsButtons() {
    ReadingView *view = bookf->readingView;
    open(1);
    enter("F11");
    ReadingFoot *foot = view->foot;
    QTRY_VERIFY(foot->marksButton->isVisible());
    for (QToolButton *button : {foot->marksButton, foot->settingsButton}) {
        QVERIFY(!button->geometry().intersects(foot->timeLeft->geometry()));
        QVERIFY(!button->geometry().intersects(foot->bar->geometry()));
        QVERIFY(foot->rect().contains(button->geometry()));
    }

    bool listed = false;
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, [poll, &listed] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *list = qobject_cast<MarksList *>(w); list && list->isVisible()) {
                poll->stop();
                listed = true;
                list->reject();
            }
    });
    poll->start(20);
    foot->marksButton->click();
    delete poll;
    QVERIFY(listed);
    QVERIFY(inReadingView());

    foot->settingsButton->click();
    auto *box = bookf->findChild<QDialog *>(QStringLiteral("ReadingSettings"));
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    box->close();
    QVERIFY(inReadingView());
}

void TestReadingView::pagingByWholeLines_data() {
    QTest::addColumn<bool>("reading");
    QTest::newRow("the window's view") << false;
    QTest::newRow("the reading view") << true;
}

// Through the long last chapter, a page at a time down and back, every step checked.
void TestReadingView::pagingByWholeLines() {
    QFETCH(bool, reading);
    open(lastRow);
    showIn(reading);
    const int steps = pagecheck::walk(*bookf->RichEdit1, 400);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(steps > 10);
    QCOMPARE(bookf->RichEdit1->Line(0), findbook::headings[lastRow]);
}

void TestReadingView::theNextChapterOffered_data() {
    QTest::addColumn<bool>("reading");
    QTest::addColumn<bool>("byClick");
    QTest::newRow("PageDown again") << false << false;
    QTest::newRow("a click on the offer") << false << true;
    QTest::newRow("in the reading view, PageDown again") << true << false;
    QTest::newRow("in the reading view, a click") << true << true;
}

// A short chapter has its end in view: the first PageDown offers the next chapter by its title
// in the work store, the next PageDown (or a click on the offer) opens it as its row does.
void TestReadingView::theNextChapterOffered() {
    QFETCH(bool, reading);
    QFETCH(bool, byClick);
    RichEdit *text = bookf->RichEdit1;
    open(5);
    showIn(reading);
    QVERIFY(!text->FootLineShown());
    QTest::keyClick(text, Qt::Key_PageDown);
    QVERIFY(text->FootLineShown());
    QTRY_VERIFY(footLine()->isVisible());
    QCOMPARE(footLine()->text(), QStringLiteral("الفصل التالي: ") + Form1->contents.line(6));
    QCOMPARE(text->Line(0), findbook::headings[5]);

    if (byClick)
        gui::click(text->window(), footLine()->mapTo(text->window(), footLine()->rect().center()));
    else
        QTest::keyClick(text, Qt::Key_PageDown);
    QTRY_COMPARE(text->Line(0), findbook::headings[6]);
    QCOMPARE(bookf->ListBox1->ItemIndex(), 6);
    QCOMPARE(pagecheck::viewTop(*text), 0);
    QCOMPARE(text->SelStart(), 0);
    QVERIFY(!text->FootLineShown());
    QVERIFY(text->hasFocus());
    QCOMPARE(inReadingView(), reading);
    if (reading)
        QCOMPARE(bookf->readingView->windowTitle(),
                 QStringLiteral("Qavelund — ") + Form1->contents.line(6));
    QVERIFY(!QFile::exists(m_session->scratch.path("5.rtf")));
    QVERIFY(m_session->boxes.seen.isEmpty());
}

void TestReadingView::noneAfterTheLastChapter_data() {
    pagingByWholeLines_data();
}

// At the end of the last chapter PageDown offers nothing and opens nothing.
void TestReadingView::noneAfterTheLastChapter() {
    QFETCH(bool, reading);
    RichEdit *text = bookf->RichEdit1;
    open(lastRow);
    showIn(reading);
    for (int i = 0; i < 400 && text->PageDown(); ++i) {
    }
    const int end = pagecheck::viewTop(*text);
    QTest::keyClick(text, Qt::Key_PageDown);
    QTest::keyClick(text, Qt::Key_PageDown);
    QVERIFY(!text->FootLineShown());
    QCOMPARE(pagecheck::viewTop(*text), end);
    QCOMPARE(text->Line(0), findbook::headings[lastRow]);
    QCOMPARE(bookf->ListBox1->ItemIndex(), lastRow);
}

// F5 in the reading view reads aloud; without the speech service here, the command says what is
// missing, and the reading view stays.
void TestReadingView::readAloudInTheReadingView() {
    open(1);
    enter("F11");
    gui::commandKey(bookf->RichEdit1, Qt::Key_F5);
    QTRY_COMPARE_WITH_TIMEOUT(m_session->boxes.seen.size(), 1, 30000);
    QVERIFY2(m_session->boxes.seen.first().text.contains(QStringLiteral("speech-dispatcher")),
             qPrintable(m_session->boxes.seen.first().text));
    QVERIFY(!bookf->readAloud->reading());
    QVERIFY(inReadingView());
}

void TestReadingView::theHitWalkInTheReadingView_data() {
    QTest::addColumn<int>("opened");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("row");
    QTest::newRow("F3 within the chapter") << 1 << 1 << 2;
    QTest::newRow("F3 into the next chapter") << 2 << 1 << 3;
    QTest::newRow("Shift+F3 back into the chapter before") << 3 << -1 << 2;
    QTest::newRow("Shift+F3 from the first to the last") << 0 << -1 << 3;
}

// F3 and Shift+F3 in the reading view walk the search's hits there: each hit selected in the
// text view, which stays on the whole screen with the hit's chapter title at its head.
void TestReadingView::theHitWalkInTheReadingView() {
    QFETCH(int, opened);
    QFETCH(int, step);
    QFETCH(int, row);
    searchf->Show();
    QVERIFY(QTest::qWaitForWindowActive(searchf));
    searchf->Edit1->SetText(QStringLiteral("زيتون"));
    gui::click(searchf, searchf->hotSpot("Label4")->geometry().center());
    QCOMPARE(searchf->ListBox1->count(), 4);
    gui::doubleClickRow(searchf->ListBox1, opened);
    QTRY_COMPARE(QApplication::activeWindow(), bookf);
    QTRY_VERIFY(bookf->RichEdit1->hasFocus());
    enter("F11");

    gui::commandKey(bookf->RichEdit1, Qt::Key_F3, step < 0 ? Qt::ShiftModifier : Qt::NoModifier);
    QTRY_COMPARE(searchf->ListBox1->ItemIndex(), row);
    const Tser_table &hit = SearchHits[row];
    QTRY_COMPARE(bookf->RichEdit1->SelStart(), hit.HitStart);
    QCOMPARE(bookf->RichEdit1->SelLength(), hit.HitLength);
    QCOMPARE(bookf->RichEdit1->Line(0), findbook::headings[hit.HitChapter - 1]);
    QVERIFY(inReadingView());
    QCOMPARE(bookf->readingView->windowTitle(),
             QStringLiteral("Qavelund — ") + Form1->contents.line(hit.HitChapter - 1));
    QVERIFY(bookf->RichEdit1->hasFocus());
    QCOMPARE(QApplication::activeWindow(), bookf->readingView);
    QVERIFY(m_session->boxes.seen.isEmpty());
}

QTEST_MAIN(TestReadingView)
#include "tst_readingview.moc"
