// SPDX-License-Identifier: MIT
// The Arabic-aware find over plain characters: diacritics and tatweels passed over, typed marks
// required in any order, a bare alef standing for its hamza forms, case, and the range's bounds.

#include "richtext/arabicfind.h"
#include "richtext/wordforms.h"

#include <QtTest>

class TestArabicFind : public QObject {
    Q_OBJECT
private slots:
    void find_data();
    void find();
    void walk();
    void wholeWords_data();
    void wholeWords();
    void stems_data();
    void stems();
    void allForms_data();
    void allForms();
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
    // Marks typed: each must stand on its letter, in whatever order; the letter's others
    // do not count. Here the text's د bears shadda then fatha.
    row("marks in the text's order", "مُد\u0651\u064Eة", "د\u0651\u064E", 0, 6, 2, 3);
    row("marks in the other order", "مُد\u0651\u064Eة", "د\u064E\u0651", 0, 6, 2, 3);
    row("the other order, the text's marks reversed", "مُد\u064E\u0651ة", "د\u0651\u064E", 0,
        6, 2, 3);
    row("a shadda alone finds the vowelled word", "مُد\u0651\u064Eة", "مد\u0651ة", 0, 6, 0, 6);
    row("a partial mark set", "كَتَبَ", "كَتب", 0, 6, 0, 6);
    row("every mark as in the text", "كَتَبَ", "كَتَبَ", 0, 6, 0, 6);
    row("a mark the letter lacks", "مُد\u0651\u064Eة", "د\u064F", 0, 6, -1, 0);
    row("one of two marks lacking", "مُد\u0651ة", "د\u064E\u0651", 0, 5, -1, 0);
    row("a mark typed twice needs two", "ب\u0651", "ب\u0651\u0651", 0, 2, -1, 0);
    row("a mark on the wrong letter", "كَتب", "كتَب", 0, 4, -1, 0);
    row("marks typed, none in the text", "كتب", "كَتب", 0, 3, -1, 0);
    row("the marks of the letters before the rest", "كَتَبَ", "كَ", 0, 6, 0, 2);
    row("a mark over a tatweel", "كـَتب", "كَتب", 0, 5, 0, 5);
    row("a mark alone finds its letter", "مُد\u0651\u064Eة", "\u0651", 0, 6, 2, 3);
    row("a mark alone, not there", "كتب", "\u0651", 0, 3, -1, 0);
    row("a typed mark cut at the range's end", "ب\u064E\u0651", "ب\u0651", 0, 2, -1, 0);
    row("a typed tatweel", "كتاب", "كـتاب", 0, 4, -1, 0);
    row("a typed tatweel found", "كـتاب", "كـتاب", 0, 5, 0, 5);
    // Marks typed keep the alef rules: a bare alef for its forms, a hamza form for itself.
    row("marks and a bare alef finding أ", "قَأل", "قَال", 0, 4, 0, 4);
    row("a hamza form over marks in the text", "أَحمد", "أحمد", 0, 5, 0, 5);
    row("a hamza form and a mark", "أَحمد", "أَحمد", 0, 5, 0, 5);
    row("a hamza form and a mark, a bare alef", "اَحمد", "أَحمد", 0, 5, -1, 0);
    row("a hamza form and a mark the text lacks", "أحمد", "أَحمد", 0, 4, -1, 0);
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

// Whole words: the match must be a word, or a word with the letters Arabic attaches to it; the
// diacritic and hamza rules stay as they are inside it.
void TestArabicFind::wholeWords_data() {
    QTest::addColumn<QString>("chars");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("span");
    const auto row = [](const char *name, const char *chars, const char *text, int found,
                        int span) {
        QTest::newRow(name) << QString::fromUtf8(chars) << QString::fromUtf8(text) << found << span;
    };
    row("the word alone", "المطر", "المطر", 0, 5);
    row("not inside a longer word", "المطرقة", "المطر", -1, 0);
    row("the longer word passed for the word", "المطرقة ثم المطر", "المطر", 11, 5);
    row("after wa", "والمطر", "المطر", 1, 5);
    row("after fa and bi", "فبالمطر", "المطر", 2, 5);
    row("ka and the article", "كالبحر", "بحر", 3, 3);
    row("lil, the article's alef dropped", "للبحر", "بحر", 2, 3);
    row("wa and lil", "وللبحر", "بحر", 3, 3);
    row("the article typed, lil in the text", "للمطر", "المطر", 1, 4);
    row("the article typed, wa and lil", "وللمطر", "المطر", 2, 4);
    row("the article typed, its lam alone is no word", "لمطر", "المطر", -1, 0);
    row("the article typed, bi and its lam", "بلمطر", "المطر", -1, 0);
    row("the article typed, lil before a longer word", "للمطرقة", "المطر", -1, 0);
    row("a conjunction after the article is no word", "الوبحر", "بحر", -1, 0);
    row("letters that attach nothing", "تالمطر", "المطر", -1, 0);
    row("a pronoun ending", "كتابها", "كتاب", 0, 4);
    row("prefix and ending", "وبكتابهم", "كتاب", 2, 4);
    row("an ending that is no pronoun", "كتابة", "كتاب", -1, 0);
    row("the word inside, letters on both sides", "فالكتابكما", "كتاب", 3, 4);
    row("across marks", "وَالْمَطَرُ", "المطر", 2, 9);
    row("marks on the attached letters", "وَبِالكتابِ", "كتاب", 6, 5);
    row("across tatweel", "المـطـر", "المطر", 0, 7);
    row("a tatweel before the ending", "كتابـها", "كتاب", 0, 5);
    row("a bare alef for its hamza form", "وأحمد", "احمد", 1, 4);
    row("a typed hamza form only for itself", "واحمد", "أحمد", -1, 0);
    row("at a line's start", "سطر\nالمطر غزير", "المطر", 4, 5);
    row("at a line's end", "غزير المطر\nسطر", "المطر", 5, 5);
    row("at a paragraph's end", "غزير المطر ", "المطر", 5, 5);
    row("before a comma", "المطر، والريح", "المطر", 0, 5);
    row("inside quotes and brackets", "«المطر» (المطر)", "المطر", 1, 5);
    row("before a full stop", "جاء المطر.", "المطر", 4, 5);
    row("beside digits it is not a word", "المطر3", "المطر", -1, 0);
    row("Latin whole", "salt and pepper", "salt", 0, 4);
    row("Latin inside a word", "unsalted salt", "salt", 9, 4);
    row("Latin next to Arabic punctuation", "(salt)، الملح", "salt", 1, 4);
    row("two words", "والمطر الغزير", "المطر الغزير", 1, 12);
    row("two words, the second longer", "المطر الغزيرة", "المطر الغزير", -1, 0);
}

void TestArabicFind::wholeWords() {
    QFETCH(QString, chars);
    QFETCH(QString, text);
    QFETCH(int, found);
    QFETCH(int, span);
    const FindResult result =
        arabicFind(chars, text, 0, int(chars.size()), FindMode{.wholeWords = true});
    QCOMPARE(result.start, found);
    QCOMPARE(result.length, span);
}

// The stemmer's answers the find relies on, pinned, and its misses named.
void TestArabicFind::stems_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("stem");
    const auto row = [](const char *word, const char *stem) {
        QTest::newRow(word) << QString::fromUtf8(word) << QString::fromUtf8(stem);
    };
    row("كتاب", "كتاب");
    row("الكتاب", "كتاب");
    row("بكتابها", "كتاب");
    row("كتابان", "كتاب");
    row("الكتابين", "كتاب");
    row("كتابه", "كتاب");
    row("الكِتَابُ", "كتاب"); // the marks dropped first
    row("كتـاب", "كتاب");     // and the tatweel
    row("المطر", "مطر");
    row("بالمطر", "مطر");
    row("للمطر", "مطر");
    row("المطرقة", "مطرق"); // the hammer keeps a stem of its own
    row("أحمد", "احمد");    // a hamza form read as a bare alef
    // The misses: the stemmer leaves "و" and "ف" on, a plural in ات keeps its alef, a broken
    // plural has another stem, and "كتابة" (writing) looks like a form of "كتاب".
    row("والكتاب", "والكتاب");
    row("كتابات", "كتابا");
    row("كتب", "كتب");
    row("كتابة", "كتاب");
}

void TestArabicFind::stems() {
    QFETCH(QString, word);
    QFETCH(QString, stem);
    QCOMPARE(arabicStem(word), stem);
}

// Every form of a word: a whole word whose stems hold the find text's, the attached letters
// taken off; the match is the whole word. The same with the index of a text's words.
void TestArabicFind::allForms_data() {
    QTest::addColumn<QString>("chars");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("span");
    const auto row = [](const char *name, const char *chars, const char *text, int found,
                        int span) {
        QTest::newRow(name) << QString::fromUtf8(chars) << QString::fromUtf8(text) << found
                            << span;
    };
    row("the word", "كتاب", "كتاب", 0, 4);
    row("with the article", "قرأ الكتاب", "كتاب", 4, 6);
    row("a preposition and an ending", "بكتابها", "كتاب", 0, 7);
    row("the dual", "كتابان", "كتاب", 0, 6);
    row("the dual, the article on", "الكتابين", "كتاب", 0, 8);
    row("wa, which the stemmer leaves on", "والكتاب", "كتاب", 0, 7);
    row("fa and the article", "فالكتاب", "كتاب", 0, 7);
    row("the marks of the word in the match", "الكِتَابُ هنا", "كتاب", 0, 9);
    row("punctuation after it stays out", "بالمطر، ثم", "المطر", 0, 6);
    row("the typed word with its article", "كتابان", "الكتاب", 0, 6);
    row("a hamza form typed finds a bare alef", "قال احمد", "أحمد", 4, 4);
    row("the hammer is not the rain", "المطرقة", "المطر", -1, 0);
    row("a broken plural is missed", "الكتب", "كتاب", -1, 0);
    row("a form past a longer word", "المطرقة والمطر", "مطر", 8, 6);
    row("a word shorter than three letters keeps its wa", "وجد", "جد", -1, 0);
    row("Latin stands for itself", "the book", "book", 4, 4);
}

void TestArabicFind::allForms() {
    QFETCH(QString, chars);
    QFETCH(QString, text);
    QFETCH(int, found);
    QFETCH(int, span);
    const FindMode forms{.allForms = true};
    const FindResult result = arabicFind(chars, text, 0, int(chars.size()), forms);
    QCOMPARE(result.start, found);
    QCOMPARE(result.length, span);
    StemTable table;
    const WordForms index(chars, table);
    QCOMPARE(arabicFind(chars, text, 0, int(chars.size()), forms, index), result);
    // Found again from just past its start: the next word, never a part of this one.
    if (found >= 0) {
        const FindResult next = arabicFind(chars, text, found + 1, int(chars.size()), forms);
        QVERIFY(next.start == -1 || next.start >= found + span);
        QCOMPARE(arabicFind(chars, text, found + 1, int(chars.size()), forms, index), next);
    }
}

QTEST_APPLESS_MAIN(TestArabicFind)
#include "tst_arabicfind.moc"
