// SPDX-License-Identifier: MIT
// The whole-book search and the opening of its hits in the reader, on a book of controlled
// text: the rows and their records, the triggers, reopening, a second search, the hit table's
// bound, the failures, and the reader shown beside the search window.

#include "content/staging.h"
#include "gui/findbook.h"
#include "gui/gui.h"
#include "platform/application.h"
#include "platform/edit.h"
#include "platform/hotspot.h"
#include "platform/listbox.h"
#include "richtext/control/richedit.h"
#include "windows/book.h"
#include "windows/main.h"
#include "windows/search.h"
#include "windows/windowset.h"
#include "windows/work.h"

#include <optional>

namespace {

using findbook::noResults;
const QString spaces(21, QLatin1Char(' '));

QString titleOf(int n) {
    return Form1->contents.line(n - 1);
}

} // namespace

class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void theWindowAtCreation();
    void rows_data();
    void rows();
    void triggers_data();
    void triggers();
    void reopeningKeepsEverything();
    void aSecondSearchWithFewerHits();
    void aSearchPastTheHitTable();
    void aChapterThatCannotBeLoadedEndsTheRun_data();
    void aChapterThatCannotBeLoadedEndsTheRun();

    void aRowOpensItsRecord_data();
    void aRowOpensItsRecord();
    void hitsOpenedOneAfterTheOther_data();
    void hitsOpenedOneAfterTheOther();
    void theReaderIsUsableBesideTheSearch();
    void openingAHitRaisesTheProgramAboveOthers();
    void aDoubleClickWithNoRowDoesNothing();
    void aHitThatCannotBeStaged();

private:
    void search(const QString &text);
    void openRow(int row);
    void verifyHitShown(int row);

    std::optional<gui::Session> m_session;
};

void TestSearch::init() {
    m_session.emplace();
    createWindows(m_session->app);
    searchf->show();
    QVERIFY(QTest::qWaitForWindowExposed(searchf));
}

void TestSearch::cleanup() {
    m_session.reset();
}

void TestSearch::search(const QString &text) {
    searchf->Edit1->SetText(text);
    gui::click(searchf, searchf->hotSpot("Label4")->geometry().center());
}

void TestSearch::openRow(int row) {
    gui::doubleClickRow(searchf->ListBox1, row);
}

// The reader up with row's hit: its chapter on show, exactly the hit selected, its row marked,
// the hand-off fields holding the record, 5.rtf holding the chapter.
void TestSearch::verifyHitShown(int row) {
    const Tser_table &hit = SearchHits[row];
    QVERIFY(bookf->isVisible());
    QCOMPARE(bookf->RichEdit1->Line(0), findbook::headings[hit.HitChapter - 1]);
    QCOMPARE(searchf->lastHit().HitStart, hit.HitStart);
    QCOMPARE(searchf->lastHit().HitLength, hit.HitLength);
    QCOMPARE(searchf->lastHit().HitChapter, hit.HitChapter);
    QCOMPARE(bookf->ListBox1->ItemIndex(), hit.HitChapter - 1);
    QCOMPARE(bookf->RichEdit1->SelStart(), hit.HitStart);
    QCOMPARE(bookf->RichEdit1->SelLength(), hit.HitLength);
    QVERIFY(bookf->RichEdit1->textCursor().selectedText().startsWith(
        searchf->ListBox1->item(row)->text().section(spaces, 0, 0).left(1)));
    QCOMPARE(bookf->focusWidget(), bookf->RichEdit1);
    const QRect caret = bookf->RichEdit1->cursorRect();
    QVERIFY(bookf->RichEdit1->viewport()->rect().intersects(caret));
    QVERIFY(QFile::exists(m_session->scratch.path("5.rtf")));
}

void TestSearch::theWindowAtCreation() {
    QCOMPARE(searchf->lastHit().HitStart, 0);
    QCOMPARE(searchf->lastHit().HitLength, 0);
    QCOMPARE(searchf->lastHit().HitChapter, 0);
    QCOMPARE(searchf->RichEdit1->toPlainText(), "RichEdit1");
    QVERIFY(!searchf->RichEdit1->isVisible());
    QCOMPARE(searchf->ListBox1->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(searchf->Edit1->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(searchf->focusWidget(), searchf->Edit1);
    for (int n = 1; n <= 8; ++n)
        QCOMPARE(ChapterTitles[n - 1], titleOf(n));
}

void TestSearch::rows_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("chapters");
    QTest::addColumn<QStringList>("matches"); // what each hit covers
    QTest::newRow("three times in 2, once in 5")
        << "زيتون" << QList<int>{2, 2, 2, 5} << QStringList{"زيتون", "زيتون", "زيتون", "زيتون"};
    QTest::newRow("aa in aaaa") << "aa" << QList<int>{1, 1} << QStringList{"aa", "aa"};
    QTest::newRow("case: Salt") << "Salt" << QList<int>{4} << QStringList{"Salt"};
    QTest::newRow("case: SALT") << "SALT" << QList<int>{} << QStringList{};
    QTest::newRow("inside a longer word") << "water" << QList<int>{4} << QStringList{"water"};
    QTest::newRow("through its diacritics") << "الريح" << QList<int>{3} << QStringList{"الرِّيحُ"};
    QTest::newRow("marks typed the other way round")
        << QString::fromUtf8("الر\u0651\u0650يح") << QList<int>{3} << QStringList{"الرِّيحُ"};
    QTest::newRow("a mark no word bears")
        << QString::fromUtf8("الر\u064Eيح") << QList<int>{} << QStringList{};
    QTest::newRow("chapters 3 and 7") << "نخلة" << QList<int>{3, 7} << QStringList{"نخلة", "نخلة"};
    QTest::newRow("nowhere") << "غغغ" << QList<int>{} << QStringList{};
    QTest::newRow("an empty find text") << "" << QList<int>{} << QStringList{};
}

// One row and record per hit, in order; the message once, after every chapter, when none.
void TestSearch::rows() {
    QFETCH(QString, text);
    QFETCH(QList<int>, chapters);
    QFETCH(QStringList, matches);
    search(text);
    QCOMPARE(searchf->ListBox1->count(), chapters.size());
    QStringList texts;
    for (int r = 0; r < chapters.size(); ++r) {
        const Tser_table &hit = SearchHits[r];
        QCOMPARE(searchf->ListBox1->item(r)->text(), text + spaces + titleOf(chapters[r]));
        QCOMPARE(hit.HitChapter, chapters[r]);
        QCOMPARE(hit.HitTitle, titleOf(chapters[r]));
        QCOMPARE(hit.HitLength, int(matches[r].size()));
        if (text == "aa")
            QCOMPARE(hit.HitStart, 2 * r);
        if (r > 0 && chapters[r] == chapters[r - 1])
            QVERIFY(hit.HitStart >= SearchHits[r - 1].HitStart + SearchHits[r - 1].HitLength);
    }
    QCOMPARE(m_session->boxes.texts(), chapters.isEmpty() ? QStringList{noResults} : QStringList{});
    if (chapters.isEmpty())
        QCOMPARE(m_session->boxes.seen.first().icon, QMessageBox::NoIcon);
    // Every chapter was searched: the buffer and 5.rtf hold the last.
    QCOMPARE(searchf->RichEdit1->Line(0), findbook::headings.last());
    QVERIFY(QFileInfo(m_session->scratch.path("5.rtf")).size() > 200000);
}

void TestSearch::triggers_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter in the find box") << "Edit1" << 0;
    QTest::newRow("Shift+Enter in the find box") << "Edit1" << int(Qt::ShiftModifier);
    QTest::newRow("Enter in the result list") << "ListBox1" << 0;
}

// Enter searches whatever has the focus; in the result list it opens nothing.
void TestSearch::triggers() {
    QFETCH(QString, focus);
    QFETCH(int, modifiers);
    search("نخلة");
    searchf->ListBox1->MarkRow(1);
    searchf->Edit1->SetText("زيتون");
    auto *control = searchf->findChild<QWidget *>(focus);
    control->setFocus();
    QTRY_VERIFY(control->hasFocus());
    QTest::keyClick(control, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(searchf->ListBox1->count(), 4);
    QVERIFY(!bookf->isVisible());
    QCOMPARE(searchf->lastHit().HitChapter, 0);
    QVERIFY(m_session->boxes.seen.isEmpty());
}

void TestSearch::reopeningKeepsEverything() {
    search("زيتون");
    searchf->hide();
    searchf->show();
    QCOMPARE(searchf->Edit1->Text(), "زيتون");
    QCOMPARE(searchf->ListBox1->count(), 4);
    openRow(3);
    verifyHitShown(3);
    QCOMPARE(searchf->lastHit().HitChapter, 5);
}

void TestSearch::aSecondSearchWithFewerHits() {
    search("زيتون");
    search("نخلة");
    QCOMPARE(searchf->ListBox1->count(), 2);
    openRow(1);
    verifyHitShown(1);
    QCOMPARE(searchf->lastHit().HitChapter, 7);
    QCOMPARE(bookf->RichEdit1->textCursor().selectedText(), "نخلة");
}

// The last chapter holds 100010 letters x: the first 100000 are listed, then the user is told.
void TestSearch::aSearchPastTheHitTable() {
    search("x");
    QCOMPARE(searchf->ListBox1->count(), searchHitCount);
    QCOMPARE(m_session->boxes.seen.size(), 1);
    QVERIFY(m_session->boxes.seen.first().text.contains("100000"));
    QVERIFY(m_session->boxes.seen.first().text != noResults);
    const Tser_table &last = SearchHits[searchHitCount - 1];
    QCOMPARE(last.HitChapter, 8);
    QCOMPARE(last.HitLength, 1);
    openRow(searchHitCount - 1);
    verifyHitShown(searchHitCount - 1);
}

void TestSearch::aChapterThatCannotBeLoadedEndsTheRun_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::newRow("with hits before") << "زيتون" << 4;
    QTest::newRow("without hits") << "غغغ" << 0;
}

// A table of contents with a ninth title: the search fails at chapter 9, after the others; the
// rows found stay and the no-results message does not show.
void TestSearch::aChapterThatCannotBeLoadedEndsTheRun() {
    QFETCH(QString, text);
    QFETCH(int, rows);
    QTemporaryDir dir;
    QFile toc(dir.filePath("toc.txt"));
    QVERIFY(toc.open(QIODevice::WriteOnly));
    QStringList titles;
    for (int n = 1; n <= 8; ++n)
        titles << titleOf(n);
    titles << "ninth";
    toc.write(titles.join("\r\n").toUtf8());
    toc.close();
    Form1->contents.load(toc.fileName());
    QCOMPARE(Form1->contents.count(), 9);
    search(text);
    QCOMPARE(m_session->boxes.texts(), QStringList{"Resource trial9 not found."});
    QCOMPARE(m_session->boxes.seen.first().icon, QMessageBox::Critical);
    QCOMPARE(searchf->ListBox1->count(), rows);
}

void TestSearch::aRowOpensItsRecord_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::newRow("the first of three in a chapter") << "زيتون" << 0;
    QTest::newRow("the third of three") << "زيتون" << 2;
    QTest::newRow("the one in chapter 5") << "زيتون" << 3;
    QTest::newRow("a hit with diacritics") << "الريح" << 0;
    QTest::newRow("the second aa") << "aa" << 1;
}

void TestSearch::aRowOpensItsRecord() {
    QFETCH(QString, text);
    QFETCH(int, row);
    search(text);
    openRow(row);
    verifyHitShown(row);
    QVERIFY(bookf->Edit1->Text().isEmpty());
    QVERIFY(m_session->boxes.seen.isEmpty());
}

void TestSearch::hitsOpenedOneAfterTheOther_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("closeBetween");
    QTest::newRow("chapters 3 then 7, the reader closed between") << "نخلة" << true;
    QTest::newRow("two hits in one chapter, the reader closed between") << "زيتون" << true;
    QTest::newRow("chapters 3 then 7, the reader still open") << "نخلة" << false;
    QTest::newRow("two hits in one chapter, the reader still open") << "زيتون" << false;
}

// The second opening shows the second hit, however the reader was left.
void TestSearch::hitsOpenedOneAfterTheOther() {
    QFETCH(QString, text);
    QFETCH(bool, closeBetween);
    search(text);
    openRow(0);
    verifyHitShown(0);
    if (closeBetween) {
        gui::click(bookf, bookf->hotSpot("Label1")->geometry().center());
        QVERIFY(!bookf->isVisible());
    } else {
        bookf->RichEdit1->SetSelStart(0); // the user moves on in the reader
        searchf->activateWindow();
    }
    openRow(1);
    verifyHitShown(1);
    QCOMPARE(bookf->RichEdit1->textCursor().selectedText(), text);
}

// The search shown modally from the menu; the reader opened from it takes input beside it, in
// front, and stays open once the search is closed.
void TestSearch::theReaderIsUsableBesideTheSearch() {
    searchf->hide();
    mainf->show();
    bool checked = false;
    gui::whenModal(searchf, [&] {
        search("نخلة");
        openRow(1);
        verifyHitShown(1);
        QVERIFY(bookf->isEnabled());
        QVERIFY(!mainf->isEnabled());
        QTRY_COMPARE(QApplication::activeWindow(), bookf);
        gui::clickRow(bookf->ListBox1, 0);
        QCOMPARE(bookf->RichEdit1->Line(0), "aaaa");
        checked = true;
        gui::click(searchf, searchf->hotSpot("Label1")->geometry().center());
    });
    gui::click(mainf, mainf->hotSpot("Label5")->geometry().center());
    QVERIFY(checked);
    QVERIFY(!searchf->isVisible());
    QVERIFY(bookf->isVisible() && bookf->isEnabled());
}

// Another program's window over the search window: opening a hit brings the program's windows
// back above it, the search window included. The point read lies outside the reader.
void TestSearch::openingAHitRaisesTheProgramAboveOthers() {
    const QPoint probe(100, 100);
    auto colourAt = [&] {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, probe.x(), probe.y(), 1, 1)
            .toImage()
            .pixel(0, 0);
    };
    searchf->move(0, 0);
    QWidget other;
    other.setGeometry(0, 0, 300, 300);
    QPalette p = other.palette();
    p.setColor(QPalette::Window, Qt::red);
    other.setPalette(p);
    other.setAutoFillBackground(true);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.raise();
    QTRY_COMPARE(colourAt(), QColor(Qt::red).rgb());

    search("زيتون");
    openRow(0);
    QVERIFY(!bookf->geometry().contains(probe));
    QTRY_VERIFY(colourAt() != QColor(Qt::red).rgb());
    QTRY_COMPARE(colourAt(), searchf->grab().toImage().pixel(probe));
}

void TestSearch::aDoubleClickWithNoRowDoesNothing() {
    search("غغغ");
    m_session->boxes.seen.clear();
    const QPoint at(50, 20);
    QTest::mouseClick(searchf->ListBox1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(searchf->ListBox1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(searchf->ListBox1->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(!bookf->isVisible());
    QCOMPARE(searchf->lastHit().HitChapter, 0);
    QVERIFY(m_session->boxes.seen.isEmpty());
}

// The error box; the hand-off keeps the hit opened before and the reader stays closed.
void TestSearch::aHitThatCannotBeStaged() {
    search("زيتون");
    openRow(3);
    bookf->hide();
    QDir(m_session->scratch.dir()).removeRecursively();
    openRow(0);
    QCOMPARE(m_session->boxes.texts(),
             QStringList{"Cannot create file " + m_session->scratch.path("5.rtf") + "."});
    QVERIFY(!QFileInfo::exists(m_session->scratch.dir()));
    QCOMPARE(searchf->lastHit().HitChapter, 5);
    QCOMPARE(searchf->lastHit().HitStart, SearchHits[3].HitStart);
    QVERIFY(!bookf->isVisible());
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
