// The Arabic-aware find over plain characters: diacritics and tatweels passed over, a bare
// alef standing for its hamza forms, strict finds, case, and the range's bounds.

#include "richtext/arabicfind.h"

#include <QtTest>

class TestArabicFind : public QObject {
    Q_OBJECT
private slots:
    void find_data();
    void find();
    void walk();
};

void TestArabicFind::find_data() {
    QTest::addColumn<QString>("chars");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("span");
    const auto row = [](const char *name, const char *chars, const char *text, int start,
                        int length, int found, int span) {
        QTest::newRow(name) << QString::fromUtf8(chars) << QString::fromUtf8(text) << start
                            << length << found << span;
    };
    // Diacritics and tatweels in the text; the span covers them, the last letter's marks too.
    row("diacritics passed over", "كَتَبَ", "كتب", 0, 6, 0, 6);
    row("shadda over a fatha", "مُدَّة", "مدة", 0, 6, 0, 6);
    row("inside a sentence", "في الكِتَابِ هنا", "كتاب", 0, 16, 5, 7);
    row("the word's last marks", "بَّت", "ب", 0, 4, 0, 3);
    row("a superscript alef", "هٰذا", "هذا", 0, 4, 0, 4);
    row("tatweels passed over", "كـتـاب", "كتاب", 0, 6, 0, 6);
    row("never starting on a mark", "َب", "ب", 0, 2, 1, 1);
    row("a paragraph break stops it", "ب\u2029ت", "بت", 0, 3, -1, 0);
    // A bare alef stands for its hamza forms; a typed hamza form only for itself.
    row("bare alef finds أ", "قال أحمد", "احمد", 0, 8, 4, 4);
    row("bare alef finds إ", "إسلام", "اسلام", 0, 5, 0, 5);
    row("bare alef finds آ", "آمن", "امن", 0, 3, 0, 3);
    row("bare alef finds ٱ", "ٱلله", "الله", 0, 4, 0, 4);
    row("bare alef inside a word", "سأل", "سال", 0, 3, 0, 3);
    row("bare alef over marks", "قَالَ", "قال", 0, 5, 0, 5);
    row("typed أ does not find ا", "احمد", "أحمد", 0, 4, -1, 0);
    row("typed أ finds أ", "قال أحمد", "أحمد", 0, 8, 4, 4);
    row("typed إ does not find أ", "أسلام", "إسلام", 0, 5, -1, 0);
    // A diacritic, a tatweel or a hamza form in the find text: exactly as typed.
    row("strict: marks differ", "كَتَبَ", "كَتب", 0, 6, -1, 0);
    row("strict: marks as typed", "كَتَبَ", "كَتَبَ", 0, 6, 0, 6);
    row("strict: no marks in the text", "كتب", "كَتب", 0, 3, -1, 0);
    row("strict: the marks before the rest", "كَتَبَ", "كَ", 0, 6, 0, 2);
    row("strict: hamza form over marks", "أَحمد", "أحمد", 0, 5, -1, 0);
    row("strict: a typed tatweel", "كتاب", "كـتاب", 0, 4, -1, 0);
    row("strict: a typed tatweel found", "كـتاب", "كـتاب", 0, 5, 0, 5);
    // Latin letters, as typed.
    row("case differs", "Salt and pepper", "salt", 0, 15, -1, 0);
    row("case matches", "Salt and salt", "salt", 0, 13, 9, 4);
    row("inside a longer word", "unsalted", "salt", 0, 8, 2, 4);
    row("Arabic inside a longer word", "والملح", "الملح", 0, 6, 1, 5);
    row("aa in aaaa", "aaaa", "aa", 0, 4, 0, 2);
    row("aa in aaaa, from the first's end", "aaaa", "aa", 2, 2, 2, 2);
    row("aa in aaaa, none left", "aaaa", "aa", 4, 0, -1, 0);
    // The range.
    row("the range's end", "xxab", "ab", 0, 3, -1, 0);
    row("the range's end, just", "xxab", "ab", 0, 4, 2, 2);
    row("the range's start", "abxab", "ab", 1, 4, 3, 2);
    row("a letter past the range's end", "بَت", "بت", 0, 2, -1, 0);
    row("marks cut at the range's end", "بَّ", "ب", 0, 2, 0, 2);
    row("a start inside a word's marks", "كَتب", "كتب", 1, 3, -1, 0);
    row("a range past the end", "abc", "c", 1, 100, 2, 1);
    row("a range to the largest length", "abc", "c", 1, INT_MAX, 2, 1);
    row("a start past the end", "abc", "c", 4, 1, -1, 0);
    row("a negative start", "abc", "a", -1, 3, -1, 0);
    row("a negative length", "abc", "a", 0, -1, -1, 0);
    row("empty text", "abc", "", 0, 3, -1, 0);
    row("empty characters", "", "a", 0, 0, -1, 0);
}

void TestArabicFind::find() {
    QFETCH(QString, chars);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, found);
    QFETCH(int, span);
    const FindResult result = arabicFind(chars, text, start, length);
    QCOMPARE(result.start, found);
    QCOMPARE(result.length, span);
}

// The reader's walk: each find starts at the end of the span the one before covered.
void TestArabicFind::walk() {
    const QString chars = QString::fromUtf8("كَتَبَ كتب الكُتُبُ");
    const QString text = QString::fromUtf8("كتب");
    QList<std::pair<int, int>> hits;
    for (FindResult hit = arabicFind(chars, text, 0, int(chars.size())); hit.start != -1;) {
        hits << std::pair(hit.start, hit.length);
        const int start = hit.start + hit.length;
        hit = arabicFind(chars, text, start, int(chars.size()) - start);
    }
    QCOMPARE(hits, (QList<std::pair<int, int>>{{0, 6}, {7, 3}, {13, 6}}));
}

QTEST_APPLESS_MAIN(TestArabicFind)
#include "tst_arabicfind.moc"
