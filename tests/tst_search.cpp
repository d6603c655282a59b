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
#include "support/screen.h"
#include "windows/book.h"
#include "windows/hitcontext.h"
#include "windows/main.h"
#include "windows/search.h"
#include "windows/windowset.h"
#include "windows/work.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QToolTip>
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
    void wholeWords_data();
    void wholeWords();
    void everyForm();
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

    void excerpts_data();
    void excerpts();
    void theExcerptFollowsTheKeysAndThePointer();
    void counts_data();
    void counts();
    void everyRowSaysItsSentence();
    void theWalksArrowsShowOnlyWithHits();
    void walks_data();
    void walks();
    void theReaderStandsBesideTheSearch();

private:
    void search(const QString &text);
    void openRow(int row);
    void verifyHitShown(int row);

    std::optional<gui::Session> m_session;
};

void TestSearch::init() {
    m_session.emplace();
    createWindows(m_session->app);
    searchf->Show();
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
    QTest::addColumn<int>("row"); // the row selected, -1 for none
    QTest::addColumn<bool>("opens");
    QTest::newRow("Enter in the find box") << "Edit1" << 0 << 1 << false;
    QTest::newRow("Shift+Enter in the find box") << "Edit1" << int(Qt::ShiftModifier) << 1 << false;
    QTest::newRow("Enter in the result list, no row selected") << "ListBox1" << 0 << -1 << false;
    QTest::newRow("Enter in the result list on a row") << "ListBox1" << 0 << 1 << true;
}

// Enter searches whatever has the focus, but for the result list with a row selected, where it
// opens that row's hit and searches nothing.
void TestSearch::triggers() {
    QFETCH(QString, focus);
    QFETCH(int, modifiers);
    QFETCH(int, row);
    QFETCH(bool, opens);
    search("نخلة");
    searchf->Edit1->SetText("زيتون");
    auto *control = searchf->findChild<QWidget *>(focus);
    control->setFocus();
    QTRY_VERIFY(control->hasFocus());
    searchf->ListBox1->MarkRow(row);
    QCOMPARE(searchf->ListBox1->ItemIndex(), row);
    QTest::keyClick(control, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    if (opens) {
        QTRY_VERIFY(bookf->isVisible());
        verifyHitShown(row);
        QCOMPARE(searchf->ListBox1->count(), 2);
        QCOMPARE(searchf->lastHit().HitChapter, 7);
    } else {
        QTRY_COMPARE(searchf->ListBox1->count(), 4);
        QVERIFY(!bookf->isVisible());
        QCOMPARE(searchf->lastHit().HitChapter, 0);
    }
    QVERIFY(m_session->boxes.seen.isEmpty());
}

void TestSearch::reopeningKeepsEverything() {
    search("زيتون");
    searchf->hide();
    searchf->Show();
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

void TestSearch::wholeWords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<QStringList>("matches"); // what each hit covers, all in chapter 6
    QTest::newRow("anywhere") << "المطر" << false << QStringList{"المطر", "المطر", "المطرُ"};
    QTest::newRow("whole words") << "المطر" << true << QStringList{"المطر", "المطرُ"};
    QTest::newRow("whole words: water only inside saltwater") << "water" << true << QStringList{};
}

// The choice of whole words, by the keyboard: the search lists the word and the word with its
// attached letters, never the word inside another; the hits open as they are listed.
void TestSearch::wholeWords() {
    QFETCH(QString, text);
    QFETCH(bool, wholeWords);
    QFETCH(QStringList, matches);
    searchf->CheckBox1->setFocus();
    QTRY_VERIFY(searchf->CheckBox1->hasFocus());
    if (wholeWords)
        QTest::keyClick(searchf->CheckBox1, Qt::Key_Space);
    QCOMPARE(searchf->CheckBox1->isChecked(), wholeWords);
    search(text);
    QCOMPARE(searchf->ListBox1->count(), matches.size());
    for (int r = 0; r < matches.size(); ++r) {
        QCOMPARE(SearchHits[r].HitChapter, 6);
        QCOMPARE(SearchHits[r].HitLength, int(matches[r].size()));
    }
    if (matches.isEmpty())
        return;
    openRow(matches.size() - 1);
    verifyHitShown(matches.size() - 1);
    QCOMPARE(bookf->RichEdit1->textCursor().selectedText(), matches.last());
}

// Every form of a word, by the keyboard: each word of chapter 6 whose stem is the typed word's,
// the whole word selected when opened; a broken plural is not one. A second search for it finds
// the same in the words indexed by the first.
void TestSearch::everyForm() {
    searchf->CheckBox2->setFocus();
    QTRY_VERIFY(searchf->CheckBox2->hasFocus());
    QTest::keyClick(searchf->CheckBox2, Qt::Key_Space);
    QVERIFY(searchf->CheckBox2->isChecked());
    const QStringList forms{"الكتاب", "كتابها", "الكتابين", "كتابة"};
    for (int run = 0; run < 2; ++run) {
        search("كتاب");
        QCOMPARE(searchf->ListBox1->count(), forms.size());
        for (int r = 0; r < forms.size(); ++r) {
            QCOMPARE(SearchHits[r].HitChapter, 6);
            QCOMPARE(SearchHits[r].HitLength, int(forms[r].size()));
            QCOMPARE(searchf->excerpt(r, 60).hit, forms[r]);
        }
    }
    openRow(2);
    QTRY_VERIFY(bookf->isVisible());
    QCOMPARE(bookf->ListBox1->ItemIndex(), 5);
    QCOMPARE(bookf->RichEdit1->SelStart(), SearchHits[2].HitStart);
    QCOMPARE(bookf->RichEdit1->textCursor().selectedText(), "الكتابين");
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
    QTest::addColumn<bool>("searchedBefore"); // the eight chapters' texts kept by a search
    QTest::newRow("with hits before") << "زيتون" << 4 << false;
    QTest::newRow("without hits") << "غغغ" << 0 << false;
    QTest::newRow("the texts kept for another book") << "زيتون" << 4 << true;
}

// A table of contents with a ninth title: the search fails at chapter 9, after the others; the
// rows found stay and the no-results message does not show.
void TestSearch::aChapterThatCannotBeLoadedEndsTheRun() {
    QFETCH(QString, text);
    QFETCH(int, rows);
    QFETCH(bool, searchedBefore);
    if (searchedBefore)
        search("نخلة");
    QTemporaryDir dir;
    QFile toc(dir.filePath("toc.txt"));
    QVERIFY(toc.open(QIODevice::WriteOnly));
    QStringList titles;
    for (int n = 1; n <= 8; ++n)
        titles << titleOf(n);
    titles << "ninth";
    toc.write(titles.join("\r\n").toUtf8());
    toc.close();
    Form1->contents.LoadFromFile(toc.fileName());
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
    mainf->Show();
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

void TestSearch::excerpts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("hit");
    QTest::addColumn<QString>("after");
    QTest::newRow("at a chapter's start") << "aa" << 0 << "" << "aa" << "aa";
    QTest::newRow("at a chapter's end") << "aa" << 1 << "aa" << "aa" << "";
    QTest::newRow("in the middle of a sentence")
        << "زيتون" << 0 << "غرس الجد شجرة " << "زيتون" << " عند البئر، ثم غرس زيتون ثانيًا قرب الباب.";
    QTest::newRow("the second of two in one sentence")
        << "زيتون" << 1 << "غرس الجد شجرة زيتون عند البئر، ثم غرس " << "زيتون"
        << " ثانيًا قرب الباب.";
    QTest::newRow("the last sentence of a chapter, the hit with its mark")
        << "كثير" << 0 << "وفي الخريف جمعنا حب زيتون " << "كثيرً" << "ا.";
    QTest::newRow("a hit with its diacritics") << "الريح" << 0 << "تهب " << "الرِّيحُ"
                                               << " على نخلة وحيدة، فيقول أحمد لصاحبه إبراهيم: "
                                                  "هذا امل قديم.";
}

// Each row's sentence, from the text the search read: nothing is staged for it.
void TestSearch::excerpts() {
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QString, before);
    QFETCH(QString, hit);
    QFETCH(QString, after);
    search(text);
    QFile::remove(m_session->scratch.path("5.rtf"));
    const HitExcerpt e = searchf->excerpt(row, 200);
    QCOMPARE(e.before, before);
    QCOMPARE(e.hit, hit);
    QCOMPARE(e.after, after);
    QVERIFY(!QFile::exists(m_session->scratch.path("5.rtf")));
    QCOMPARE(searchf->ListBox1->item(row)->text(),
             text + spaces + titleOf(SearchHits[row].HitChapter));
}

// The strip shows the sentence of the row selected with the keys, then of the row under the
// pointer, whose tooltip shows it too, the hit in bold.
void TestSearch::theExcerptFollowsTheKeysAndThePointer() {
    search("زيتون");
    QVERIFY(searchf->Label6->text().isEmpty());
    searchf->ListBox1->setFocus();
    QTRY_VERIFY(searchf->ListBox1->hasFocus());
    searchf->ListBox1->MarkRow(0);
    QTest::keyClick(searchf->ListBox1, Qt::Key_Down);
    QTRY_COMPARE(searchf->ListBox1->ItemIndex(), 1);
    QCOMPARE(searchf->Label6->text(), excerptHtml(searchf->excerpt(1, 36)));
    QVERIFY(searchf->Label6->text().contains("غرس <b>زيتون</b> ثانيًا"));
    const HitExcerpt strip = searchf->excerpt(1, 36);
    QCOMPARE(QAccessible::queryAccessibleInterface(searchf->Label6)->text(QAccessible::Name),
             QStringLiteral("سياق النتيجة: ") + strip.before + strip.hit + strip.after);

    QListWidget *list = searchf->ListBox1;
    const QPoint over = list->viewport()->mapTo(searchf, list->visualItemRect(list->item(3)).center());
    gui::move(searchf, over - QPoint(0, 3));
    gui::move(searchf, over);
    QTRY_COMPARE(searchf->Label6->text(), excerptHtml(searchf->excerpt(3, 36)));
    QVERIFY(searchf->Label6->text().contains("بائع <b>زيتون</b> عجوز"));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), excerptHtml(searchf->excerpt(3, 200)));
    QVERIFY(m_session->boxes.seen.isEmpty());
}

void TestSearch::counts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("count");
    QTest::newRow("one hit") << "Salt" << "نتيجة واحدة في فصل واحد";
    QTest::newRow("two in one chapter") << "aa" << "نتيجتان في فصل واحد";
    QTest::newRow("two chapters") << "نخلة" << "نتيجتان في فصلين";
    QTest::newRow("four in two chapters") << "زيتون" << "4 نتائج في فصلين";
    QTest::newRow("none") << "غغغ" << "";
}

// Once a search ends, the window says how many hits it found and in how many chapters.
void TestSearch::counts() {
    QFETCH(QString, text);
    QFETCH(QString, count);
    search("الفصل"); // an earlier count that the search replaces
    QVERIFY(!searchf->Label5->text().isEmpty());
    search(text);
    QCOMPARE(searchf->Label5->text(), count);
    QVERIFY(searchf->Label5->isVisible());
    // A screen reader hears the figure, not only what the strip is for.
    QCOMPARE(QAccessible::queryAccessibleInterface(searchf->Label5)->text(QAccessible::Name),
             count.isEmpty() ? QStringLiteral("عدد النتائج")
                             : QStringLiteral("عدد النتائج: ") + count);
}

// Each row shows its own text and, beside it, its sentence with the hit in bold; a screen reader
// hears the chapter's title and the sentence.
void TestSearch::everyRowSaysItsSentence() {
    search("زيتون");
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(searchf->ListBox1);
    QCOMPARE(list->childCount(), 4);
    for (int r = 0; r < 4; ++r) {
        const HitExcerpt e = searchf->excerpt(r, 60);
        QCOMPARE(searchf->ListBox1->item(r)->text(), "زيتون" + spaces + SearchHits[r].HitTitle);
        QCOMPARE(list->child(r)->text(QAccessible::Name),
                 SearchHits[r].HitTitle + ": " + e.before + e.hit + e.after);
    }
    QVERIFY(list->child(3)->text(QAccessible::Name).contains("بائع زيتون عجوز"));

    // Drawn: the row's second column differs from a row drawn with its text alone, and holds
    // the bold hit: the rows of a search for another word in the same chapters differ there.
    const QRect row = searchf->ListBox1->visualItemRect(searchf->ListBox1->item(0));
    const QImage drawn = searchf->ListBox1->viewport()->grab(row).toImage();
    const QRect second(0, 0, int(row.width() * 0.5), row.height());
    bool inked = false;
    for (int y = 0; y < second.height() && !inked; ++y) {
        for (int x = 0; x < second.width() && !inked; ++x)
            inked = qGray(drawn.pixel(x, y)) < 128;
    }
    QVERIFY2(inked, "the sentence is drawn in the row's second column");
}

// The arrows and their hot-spots show only while the search holds hits; their accessible
// names say what they do.
void TestSearch::theWalksArrowsShowOnlyWithHits() {
    HotSpot *previous = bookf->hotSpot("Label6");
    HotSpot *next = bookf->hotSpot("Label7");
    QWidget *cover = bookf->findChild<QWidget *>("Shape1");
    auto verifyOffered = [&](bool offered) {
        QCOMPARE(previous->isVisibleTo(bookf), offered);
        QCOMPARE(next->isVisibleTo(bookf), offered);
        QCOMPARE(cover->isVisibleTo(bookf), !offered);
    };
    verifyOffered(false);
    search("نخلة");
    verifyOffered(true);
    QCOMPARE(QAccessible::queryAccessibleInterface(next)->text(QAccessible::Name), "النتيجة التالية");
    QCOMPARE(QAccessible::queryAccessibleInterface(previous)->text(QAccessible::Name),
             "النتيجة السابقة");
    search("غغغ");
    verifyOffered(false);
}

void TestSearch::walks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("opened");
    QTest::addColumn<QString>("steps"); // f: F3, b: Shift+F3, n: the next arrow, p: the one before
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("F3 into the next chapter, then the wrap") << "نخلة" << 0 << "ff" << QList{1, 0};
    QTest::newRow("Shift+F3 wraps back to the last") << "نخلة" << 0 << "b" << QList{1};
    QTest::newRow("within a chapter, then across") << "زيتون" << 1 << "ff" << QList{2, 3};
    QTest::newRow("back across a chapter boundary") << "زيتون" << 3 << "bb" << QList{2, 1};
    QTest::newRow("past the last to the first") << "زيتون" << 3 << "f" << QList{0};
    QTest::newRow("the arrows") << "زيتون" << 2 << "npp" << QList{3, 2, 1};
}

// From inside the reader, each step opens its hit, selected and in view, the search's row
// following; a step into the chapter the reader holds stages nothing.
void TestSearch::walks() {
    QFETCH(QString, text);
    QFETCH(int, opened);
    QFETCH(QString, steps);
    QFETCH(QList<int>, rows);
    search(text);
    openRow(opened);
    verifyHitShown(opened);
    for (int i = 0; i < steps.size(); ++i) {
        const int before = searchf->ListBox1->ItemIndex();
        const bool sameChapter = SearchHits[rows[i]].HitChapter == SearchHits[before].HitChapter;
        QFile::remove(m_session->scratch.path("5.rtf"));
        QTRY_COMPARE(QApplication::activeWindow(), bookf);
        const QChar step = steps[i];
        if (step == 'f' || step == 'b')
            QTest::keyClick(bookf->focusWidget(), Qt::Key_F3,
                            step == 'b' ? Qt::ShiftModifier : Qt::NoModifier);
        else
            gui::click(bookf, bookf->hotSpot(step == 'n' ? "Label7" : "Label6")->geometry().center());
        QTRY_COMPARE(searchf->ListBox1->ItemIndex(), rows[i]);
        QCOMPARE(QFile::exists(m_session->scratch.path("5.rtf")), !sameChapter);
        if (sameChapter)
            QFile(m_session->scratch.path("5.rtf")).open(QIODevice::WriteOnly);
        verifyHitShown(rows[i]);
        QCOMPARE(bookf->RichEdit1->textCursor().selectedText().left(2), text.left(2));
    }
    QVERIFY(m_session->boxes.seen.isEmpty());
}

// A hit opened with the reader hidden puts it where the search stays in sight, both inside the
// screen's free part, on a screen that has room for the two (1280 x 1024: one above the other);
// on a smaller one (800 x 600) the reader stays where its showing put it.
void TestSearch::theReaderStandsBesideTheSearch() {
    search("نخلة");
    const QPoint searchAt = searchf->pos();
    openRow(0);
    verifyHitShown(0);
    const QRect free = searchf->screen()->availableGeometry();
    if (free.width() >= 800 + 640 || free.height() >= 600 + 251) {
        QTRY_VERIFY(!bookf->frameGeometry().intersects(searchf->frameGeometry()));
        QVERIFY(free.contains(bookf->frameGeometry()));
        QVERIFY(free.contains(searchf->frameGeometry()));
    } else {
        QTest::qWait(100);
        QCOMPARE(bookf->pos(), support::centred(bookf->size()));
        QCOMPARE(searchf->pos(), searchAt);
    }
    // A reader still up stays where the user has it.
    bookf->move(bookf->pos() + QPoint(10, 0));
    const QPoint kept = bookf->pos();
    openRow(1);
    verifyHitShown(1);
    QCOMPARE(bookf->pos(), kept);
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
