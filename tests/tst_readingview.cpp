// SPDX-License-Identifier: MIT
// The reader's reading view and its paging on the find book: in and out at the same line and
// selection, the column on the whole screen, PageDown and PageUp by whole lines in both views,
// the next chapter offered at the end of a chapter, and the reader's commands (read aloud, the
// hit walk) in it.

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
#include "windows/readingview.h"
#include "windows/search.h"
#include "windows/windowset.h"
#include "windows/work.h"

#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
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
    void theColumnOnTheWholeScreen_data();
    void theColumnOnTheWholeScreen();
    void aThemeDrawsTheWholeScreen();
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
    QTest::keyClick(bookf->RichEdit1, how == "F11" ? Qt::Key_F11 : Qt::Key_Escape);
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
    QTest::newRow("F11, F11") << "F11"
                              << "F11" << 3;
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

void TestReadingView::theColumnOnTheWholeScreen_data() {
    QTest::addColumn<int>("sizeSteps");
    QTest::newRow("the book's size") << 0;
    QTest::newRow("a step larger, in the reading view") << 1;
    QTest::newRow("a step smaller, in the reading view") << -1;
}

// The whole screen in the paper colour, the chapter's title at the head, the column centred
// below it, a full line of running text holding about seventy characters at every text size,
// the line at the top kept through a change of size.
void TestReadingView::theColumnOnTheWholeScreen() {
    QFETCH(int, sizeSteps);
    open(lastRow);
    QTest::keyClick(bookf->RichEdit1, Qt::Key_PageDown);
    enter("F11");
    const int top = bookf->RichEdit1->TopPosition();
    for (int i = 0; i < qAbs(sizeSteps); ++i)
        gui::commandKey(bookf->RichEdit1, sizeSteps > 0 ? Qt::Key_Equal : Qt::Key_Minus,
                        Qt::ControlModifier);
    QCOMPARE(bookf->RichEdit1->SizeStep(), sizeSteps);
    const QList<pagecheck::Line> lines = pagecheck::lines(*bookf->RichEdit1);
    const int first = pagecheck::firstBelow(lines, pagecheck::viewTop(*bookf->RichEdit1));
    QVERIFY(lines[first].start <= top &&
            (first + 1 == lines.size() || lines[first + 1].start > top));
    QVERIFY(pagecheck::topLineWhole(*bookf->RichEdit1));
    ReadingView *view = bookf->readingView;
    RichEdit *text = bookf->RichEdit1;
    QCOMPARE(view->geometry(), bookf->screen()->geometry());
    QCOMPARE(view->title->text(), Form1->contents.line(lastRow));
    QVERIFY(view->title->isVisible());
    QVERIFY(view->title->height() > view->title->fontMetrics().height());
    QVERIFY(text->geometry().top() > view->title->geometry().bottom());
    QVERIFY(text->geometry().bottom() < view->height());
    const int left = text->geometry().left();
    const int right = view->width() - 1 - text->geometry().right();
    QVERIFY2(qAbs(left - right) <= 1, qPrintable(QString("%1 against %2").arg(left).arg(right)));
    QVERIFY(left > 100);

    const QTextBlock paragraph = text->document()->findBlockByNumber(1);
    QVERIFY(paragraph.layout()->lineCount() > 2);
    const int characters = paragraph.layout()->lineAt(0).textLength();
    QVERIFY2(characters >= 60 && characters <= 75, qPrintable(QString::number(characters)));

    const QImage shown = view->grab().toImage();
    const QRgb paper = QColor::fromRgb(palette::themes.front().paper).rgb();
    QCOMPARE(shown.pixel(left / 2, view->height() / 2), paper);
    QCOMPARE(shown.pixel(view->width() - right / 2, view->height() - 2), paper);
}

// In another row of the palette the whole screen is the row's: no pixel of the paper row's
// paper, the title in the row's ink.
void TestReadingView::aThemeDrawsTheWholeScreen() {
    open(lastRow);
    bookf->applyTheme(gui::dusk);
    enter("F11");
    ReadingView *view = bookf->readingView;
    QCOMPARE(gui::pixelsOf(view, palette::themes.front().paper), 0);
    const QImage shown = view->grab().toImage();
    QCOMPARE(shown.pixel(bookf->RichEdit1->geometry().left() / 2, view->height() / 2),
             QColor::fromRgb(gui::dusk.paper).rgb()); // beside the column
    QVERIFY(gui::pixelsOf(view->title, gui::dusk.ink) > 0);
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
        QCOMPARE(bookf->readingView->title->text(), Form1->contents.line(6));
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
    QCOMPARE(bookf->readingView->title->text(), Form1->contents.line(hit.HitChapter - 1));
    QVERIFY(bookf->RichEdit1->hasFocus());
    QCOMPARE(QApplication::activeWindow(), bookf->readingView);
    QVERIFY(m_session->boxes.seen.isEmpty());
}

QTEST_MAIN(TestReadingView)
#include "tst_readingview.moc"
