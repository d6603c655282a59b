// SPDX-License-Identifier: MIT
// The whole-book search after the first, on a book of a thousand chapters: it finds in the
// chapters' texts the first search kept and stages no chapter; the hits it lists open as the
// first search's did.

#include "gui/gui.h"
#include "platform/edit.h"
#include "platform/hotspot.h"
#include "platform/listbox.h"
#include "richtext/control/richedit.h"
#include "windows/book.h"
#include "windows/search.h"
#include "windows/windowset.h"
#include "windows/work.h"

#include <QCheckBox>
#include <optional>

namespace {

struct Row {
    int start, length, chapter;
    bool operator==(const Row &) const = default;
};

QList<Row> records() {
    QList<Row> rows;
    for (int r = 0; r < searchf->ListBox1->count(); ++r)
        rows << Row{SearchHits[r].HitStart, SearchHits[r].HitLength, SearchHits[r].HitChapter};
    return rows;
}

} // namespace

class TestSearchKept : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aSecondSearchStagesNothing();

private:
    void search(const QString &text);
    std::optional<gui::Session> m_session;
};

void TestSearchKept::init() {
    m_session.emplace();
    createWindows(m_session->app);
    searchf->show();
    QVERIFY(QTest::qWaitForWindowExposed(searchf));
}

void TestSearchKept::cleanup() {
    m_session.reset();
}

void TestSearchKept::search(const QString &text) {
    searchf->Edit1->SetText(text);
    gui::click(searchf, searchf->hotSpot("Label4")->geometry().center());
}

void TestSearchKept::aSecondSearchStagesNothing() {
    QCOMPARE(Form1->contents.count(), 1000);
    const QString chapterFile = m_session->scratch.path("5.rtf");
    search("المنارة");
    const QList<Row> first = records();
    QVERIFY(first.size() >= 1000 / 12);
    QVERIFY(QFile::exists(chapterFile));
    QVERIFY(QFile::remove(chapterFile));

    // The same search, then others, whole words too: no chapter file made, the same hits.
    search("المنارة");
    QCOMPARE(records(), first);
    search("الملح");
    const int salt = searchf->ListBox1->count();
    QVERIFY(salt > first.size());
    QTest::keyClick(searchf->CheckBox1, Qt::Key_Space);
    search("الملح");
    QVERIFY(searchf->ListBox1->count() > 0);
    QVERIFY(searchf->ListBox1->count() <= salt);
    QVERIFY(!QFile::exists(chapterFile));
    QVERIFY(m_session->boxes.seen.isEmpty());

    // A hit opened stages its own chapter, and selects what the search found.
    const int last = searchf->ListBox1->count() - 1;
    gui::doubleClickRow(searchf->ListBox1, last);
    QTRY_VERIFY(bookf->isVisible());
    QVERIFY(QFile::exists(chapterFile));
    QCOMPARE(bookf->ListBox1->ItemIndex(), SearchHits[last].HitChapter - 1);
    QCOMPARE(bookf->RichEdit1->SelStart(), SearchHits[last].HitStart);
    QCOMPARE(bookf->RichEdit1->textCursor().selectedText(), QStringLiteral("الملح"));
}

QTEST_MAIN(TestSearchKept)
#include "tst_searchkept.moc"
