// SPDX-License-Identifier: MIT
// The whole-book search on a book of 1003 chapters, the find book's eight over and over: past the
// thousandth chapter a hit's row keeps its chapter's title and its sentence.

#include "gui/gui.h"
#include "platform/edit.h"
#include "platform/hotspot.h"
#include "platform/listbox.h"
#include "windows/book.h"
#include "windows/search.h"
#include "windows/windowset.h"

#include <optional>

class TestLongBook : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hitsPastTheThousandthChapter();

private:
    std::optional<gui::Session> m_session;
};

void TestLongBook::init() {
    m_session.emplace();
    createWindows(m_session->app);
    searchf->Show();
    QVERIFY(QTest::qWaitForWindowActive(searchf));
}

void TestLongBook::cleanup() {
    m_session.reset();
}

// "زيتون" stands three times in the find book's chapter 2 and once in its chapter 5: four rows
// every eight chapters, and chapter 1002 (the find book's chapter 2) gives the last three. Each
// of them is its chapter's, titled and with the sentence the same row of chapter 2 has.
void TestLongBook::hitsPastTheThousandthChapter() {
    const QString word = QStringLiteral("زيتون");
    const QString title = QStringLiteral("الزيتون في الحقل");
    searchf->Edit1->SetText(word);
    gui::click(searchf, searchf->hotSpot("Label4")->geometry().center());
    QCOMPARE(searchf->ListBox1->count(), 125 * 4 + 3);
    for (int r = 500; r < 503; ++r) {
        const Tser_table &hit = SearchHits[r];
        QCOMPARE(hit.HitChapter, 1002);
        QCOMPARE(hit.HitTitle, title);
        QVERIFY(searchf->ListBox1->item(r)->text().endsWith(title));
        const HitExcerpt here = searchf->excerpt(r, 200);
        const HitExcerpt first = searchf->excerpt(r - 500, 200);
        QCOMPARE(here.hit, word);
        QCOMPARE(here.before, first.before);
        QCOMPARE(here.after, first.after);
    }
    QVERIFY(m_session->boxes.seen.isEmpty());
}

QTEST_MAIN(TestLongBook)
#include "tst_longbook.moc"
