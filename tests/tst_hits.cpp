// SPDX-License-Identifier: MIT
// What the search says of its hits and how it walks them, apart from any window: the sentence
// around a hit, the count with its words agreeing, the row a walk goes to, and where the
// reader stands beside the search window.

#include "windows/hitcontext.h"
#include "windows/hitrows.h"
#include "windows/hitwalk.h"
#include "windows/placement.h"

#include <QtTest>

// Checks the search's helper functions on plain values, with no window opened: the sentence around
// a hit, its HTML form, its cut to a width, the Arabic count, the row a walk goes to, and the
// places of the reader and search windows. Apart from the one fixed check of the HTML, each test
// is a pair: the slot ending in _data fills a table, and Qt Test runs its partner once per row,
// which fetches the columns by name. A column's name and type must therefore agree in both halves.
// No state passes from one row to the next.
class TestHits : public QObject {
    Q_OBJECT
private slots:
    void excerpts_data();
    void excerpts();
    void theExcerptAsRichText();
    void fitted_data();
    void fitted();
    void counts_data();
    void counts();
    void walkRows_data();
    void walkRows();
    void pairs_data();
    void pairs();
};

void TestHits::excerpts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hit");
    QTest::addColumn<int>("occurrence"); // which occurrence of the hit, from 0
    QTest::addColumn<int>("reach");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    const QString para(QChar::ParagraphSeparator);
    QTest::newRow("the text's start") << "بحر هادئ. ثم ريح." << "بحر" << 0 << 80 << ""
                                      << " هادئ.";
    QTest::newRow("after a full stop") << "بحر هادئ. ثم ريح قوية." << "ريح" << 0 << 80 << "ثم "
                                       << " قوية.";
    // A colon does not end a sentence, so the word ahead of it stays in the excerpt.
    QTest::newRow("the text's end, no mark") << "قال: هنا البئر" << "البئر" << 0 << 80
                                             << "قال: هنا " << "";
    // Occurrence 1 is the word's second place, past the question mark. The mark that closes a
    // sentence belongs to that sentence.
    QTest::newRow("after an Arabic question mark") << "أين الطريق؟ هنا الطريق!" << "الطريق" << 1
                                                   << 80 << "هنا " << "!";
    // The title carries no closing mark, so only the paragraph separator keeps it out of the
    // excerpt.
    QTest::newRow("a paragraph each side") << "عنوان" + para + "سطر فيه نخلة" + para + "آخر"
                                           << "نخلة" << 0 << 80 << "سطر فيه " << "";
    QTest::newRow("two hits in one sentence, the first") << "زيت ثم زيت أخير." << "زيت" << 0 << 80
                                                         << "" << " ثم زيت أخير.";
    QTest::newRow("two hits in one sentence, the second") << "زيت ثم زيت أخير." << "زيت" << 1
                                                          << 80 << "زيت ثم " << " أخير.";
    // The hit starts at index 17, and a reach of 10 goes back to index 7, inside the second word,
    // so the excerpt begins with the third. Ten characters on from the hit also end inside a word,
    // which is dropped whole. An ellipsis marks each cut.
    QTest::newRow("cut at a space either side")
        << "واحد اثنان ثلاثة نخلة أربعة خمسة ستة." << "نخلة" << 0 << 10 << "…ثلاثة "
        << " أربعة…";
}

void TestHits::excerpts() {
    QFETCH(QString, text);
    QFETCH(QString, hit);
    QFETCH(int, occurrence);
    QFETCH(int, reach);
    QFETCH(QString, before);
    QFETCH(QString, after);
    int start = -1;
    // Each look starts one past the last find, and from index 0 at first because start is -1. For
    // the second زيت the finds are 0 and then 7.
    for (int i = 0; i <= occurrence; ++i)
        start = text.indexOf(hit, start + 1);
    QVERIFY(start >= 0);
    const HitExcerpt e = hitExcerpt(text, start, hit.size(), reach);
    QCOMPARE(e.before, before);
    QCOMPARE(e.hit, hit);
    QCOMPARE(e.after, after);
}

void TestHits::theExcerptAsRichText() {
    // Both the surroundings and the hit are escaped, so text from the book cannot turn into
    // markup; the only tags are the right-to-left paragraph and the bold around the hit.
    QCOMPARE(excerptHtml({"a < b ", "x&y", " c"}), "<p dir=\"rtl\">a &lt; b <b>x&amp;y</b> c</p>");
}

void TestHits::counts_data() {
    QTest::addColumn<int>("hits");
    QTest::addColumn<int>("chapters");
    QTest::addColumn<QString>("text");
    QTest::newRow("one in one") << 1 << 1 << "نتيجة واحدة في فصل واحد";
    // One and two are written as words with no digits, two in the noun's dual form.
    QTest::newRow("two in two") << 2 << 2 << "نتيجتان في فصلين";
    QTest::newRow("three to ten: the plural") << 3 << 10 << "3 نتائج في 10 فصول";
    QTest::newRow("eleven and on: the singular") << 11 << 12 << "11 نتيجة في 12 فصلًا";
    QTest::newRow("a frequent word") << 888 << 12 << "888 نتيجة في 12 فصلًا";
    // The noun follows the last two digits. 100 leaves 0, which takes the bare singular, without
    // the ending that 12 gives فصلًا.
    QTest::newRow("hundreds") << 100 << 100 << "100 نتيجة في 100 فصل";
    // Only the exact numbers 1 and 2 lose their digits: 102 keeps them and takes the singular, not
    // the dual.
    QTest::newRow("hundreds and one or two") << 101 << 102 << "101 نتيجة في 102 فصل";
    QTest::newRow("hundreds and three to ten") << 103 << 110 << "103 نتائج في 110 فصول";
    // 1011 and 111 both leave 11, so they read as 11 does, while 103 and 110 above leave 3 and 10
    // and take the plural.
    QTest::newRow("hundreds and eleven") << 1011 << 111 << "1011 نتيجة في 111 فصلًا";
}

void TestHits::counts() {
    QFETCH(int, hits);
    QFETCH(int, chapters);
    QFETCH(QString, text);
    QCOMPARE(hitCountText(hits, chapters), text);
}

void TestHits::walkRows_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("next");
    QTest::newRow("the next") << 1 << 4 << 1 << 2;
    QTest::newRow("the one before") << 2 << 4 << -1 << 1;
    QTest::newRow("past the last, the first") << 3 << 4 << 1 << 0;
    QTest::newRow("before the first, the last") << 0 << 4 << -1 << 3;
    QTest::newRow("from no row, the first") << -1 << 4 << 1 << 0;
    // A plain wrap of -1 - 1 over 4 rows would give row 2, so having no row is a case of its own
    // when walking back.
    QTest::newRow("from no row back, the last") << -1 << 4 << -1 << 3;
    QTest::newRow("one row") << 0 << 1 << 1 << 0;
    // With no rows there is nothing to wrap around, and the answer stays -1.
    QTest::newRow("no rows") << -1 << 0 << 1 << -1;
}

void TestHits::walkRows() {
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(int, step);
    QFETCH(int, next);
    QCOMPARE(nextHitRow(row, count, step), next);
}

void TestHits::pairs_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("search");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QPoint>("reader");
    QTest::addColumn<QPoint>("searchTo");
    // The search centred on each screen as its first showing puts it.
    QTest::newRow("1920 wide: side by side, the pair centred")
        << QRect(0, 0, 1920, 1080) << QRect(640, 414, 640, 251) << true << QPoint(240, 240)
        << QPoint(1040, 414);
    // The search keeps its place, as the reader fits left of it at 1000 - 800 = 200. Centred on
    // the search's height the reader would start at 100 - 174 = -74, so it is held at the top
    // edge.
    QTest::newRow("1920 wide, room on the left") << QRect(0, 0, 1920, 1080)
                                                 << QRect(1000, 100, 640, 251) << true
                                                 << QPoint(200, 0) << QPoint(1000, 100);
    // 800 + 640 is wider than 1280, and neither above nor below the search are 600 pixels free.
    // Stacked, the two take 851 of 1024, so the search moves up to 173 / 2 = 86 and the reader
    // starts at 86 + 251 = 337.
    QTest::newRow("1280 x 1024: one above the other, centred")
        << QRect(0, 0, 1280, 1024) << QRect(320, 386, 640, 251) << true << QPoint(240, 337)
        << QPoint(320, 86);
    // The leftover is now 994 - 851 = 143, and its half, 71, counts from the panel's lower edge:
    // 30 + 71 = 101.
    QTest::newRow("1280 x 1024, a panel at the top") << QRect(0, 30, 1280, 994)
                                                     << QRect(320, 386, 640, 251) << true
                                                     << QPoint(240, 352) << QPoint(320, 101);
    QTest::newRow("1280 x 1024, room below the search") << QRect(0, 0, 1280, 1024)
                                                        << QRect(0, 0, 640, 251) << true
                                                        << QPoint(0, 251) << QPoint(0, 0);
    // The stack needs 851 of 600 pixels and the row 1440 of 800. The two empty points are never
    // compared.
    QTest::newRow("800 x 600: neither") << QRect(0, 0, 800, 600) << QRect(80, 174, 640, 251)
                                        << false << QPoint() << QPoint();
    // Positions are on the whole desktop, so they start from this screen's left edge at 1280, not
    // from 0.
    QTest::newRow("a second screen") << QRect(1280, 0, 1280, 1024)
                                     << QRect(1600, 0, 640, 251) << true << QPoint(1520, 251)
                                     << QPoint(1600, 0);
}

void TestHits::pairs() {
    QFETCH(QRect, available);
    QFETCH(QRect, search);
    QFETCH(bool, fits);
    QFETCH(QPoint, reader);
    QFETCH(QPoint, searchTo);
    // The reader is 800 x 600 in every row. In the first row the pair is 1440 wide, so 480 of 1920
    // is left over: the reader starts at 240 and the search at 240 + 800 = 1040.
    const std::optional<PairPlace> place = placePair(available, search, QSize(800, 600));
    QCOMPARE(place.has_value(), fits);
    // With no place there is nothing to dereference, so the row ends here.
    if (!fits)
        return;
    QCOMPARE(place->reader, reader);
    QCOMPARE(place->search, searchTo);
    const QRect r(place->reader, QSize(800, 600)), s(place->search, search.size());
    QVERIFY(available.contains(r));
    QVERIFY(available.contains(s));
    // The windows may touch: a search from 86, 251 high, ends on pixel row 336, and a reader from
    // 337 does not intersect it.
    QVERIFY(!r.intersects(s));
}

void TestHits::fitted_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("hit");
    QTest::addColumn<QString>("after");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<bool>("cutBefore");
    QTest::addColumn<bool>("cutAfter");
    const QString many = QStringLiteral("كلمة ").repeated(40);
    QTest::newRow("it fits whole") << "قال " << "البحر" << " هادئ." << 400.0 << false << false;
    QTest::newRow("a long start") << many << "البحر" << " هادئ." << 300.0 << true << false;
    QTest::newRow("a long end") << "قال " << "البحر" << many << 300.0 << false << true;
    QTest::newRow("long both sides") << many << "البحر" << many << 300.0 << true << true;
    // Here the hit does not fit, so the test takes its other branch, which reads neither of the
    // two flags.
    QTest::newRow("the hit alone is too wide") << many << many << many << 60.0 << true << true;
}

// Cut to the room: within the width, the hit kept whole, the text before it cut at its
// beginning and the text after it at its end, a side that is short leaving its room to the other.
void TestHits::fitted() {
    QFETCH(QString, before);
    QFETCH(QString, hit);
    QFETCH(QString, after);
    QFETCH(qreal, width);
    QFETCH(bool, cutBefore);
    QFETCH(bool, cutAfter);
    QFont boldFont;
    boldFont.setBold(true);
    // The hit is measured in bold and its surroundings in plain, as the two take different widths
    // for the same letters.
    const QFontMetricsF plain{QFont()}, bold{boldFont};
    const HitExcerpt cut = fitExcerpt({before, hit, after}, plain, bold, width);
    const QString ellipsis(QChar(0x2026));
    QVERIFY(plain.horizontalAdvance(cut.before) + bold.horizontalAdvance(cut.hit) +
                plain.horizontalAdvance(cut.after) <=
            width + 1);
    // The font is whatever the system gives, so the measured hit, not the row, decides which rules
    // apply.
    if (bold.horizontalAdvance(hit) < width) {
        QCOMPARE(cut.hit, hit);
        QCOMPARE(cut.before == before, !cutBefore);
        QCOMPARE(cut.after == after, !cutAfter);
        // Without its ellipsis the cut text must be the very end of the original.
        if (cutBefore)
            QVERIFY(cut.before.startsWith(ellipsis) && before.endsWith(cut.before.mid(1)));
        if (cutAfter)
            QVERIFY(cut.after.endsWith(ellipsis) && after.startsWith(cut.after.chopped(1)));
        // What one side leaves, the other takes: the cut one is wider than half the room.
        if (cutBefore != cutAfter) {
            const QString &taken = cutBefore ? cut.before : cut.after;
            // An even split would give the cut side at most half of what the hit leaves free, so
            // going over half shows that it took the short side's spare room.
            QVERIFY(plain.horizontalAdvance(taken) > (width - bold.horizontalAdvance(hit)) / 2);
        }
    } else {
        // A hit too wide for the line drops both sides and keeps its own beginning.
        QVERIFY(cut.before.isEmpty() && cut.after.isEmpty());
        QVERIFY(cut.hit.endsWith(ellipsis) && hit.startsWith(cut.hit.chopped(1)));
    }
}

QTEST_MAIN(TestHits)
#include "tst_hits.moc"
