// SPDX-License-Identifier: MIT
// The read-aloud's split of a text into sentences: what ends one and what does not.

#include "richtext/sentences.h"

#include <QtTest>

// Checks splitSentences on literal strings, with no window or event loop. The table-driven test
// passes a whole text and compares the substrings its spans cut out, so a wrong start or length
// shows up as wrong text. The range test compares the spans' numbers themselves, which count from
// the start of the text and not from the start of the range.
class TestSentences : public QObject {
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void aRangeInsideTheText();
};

// Each case: the text, and the sentences expected, in order, as their texts.
void TestSentences::split_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sentences");
    QTest::newRow("full stops") << "خرج الصياد. عاد المساء."
                                << QStringList{"خرج الصياد.", "عاد المساء."};
    QTest::newRow("the Arabic question mark")
        << "هل رأيت الميناء؟ رأيته." << QStringList{"هل رأيت الميناء؟", "رأيته."};
    QTest::newRow("the Arabic comma does not split")
        << "جاء الشتاء، وسكن البحر، ونام الموج." << QStringList{"جاء الشتاء، وسكن البحر، ونام الموج."};
    QTest::newRow("the Arabic semicolon does not split")
        << "تأخر القارب؛ فالريح شديدة." << QStringList{"تأخر القارب؛ فالريح شديدة."};
    QTest::newRow("the Arabic full stop") << "سار الرجل۔ ثم وقف۔" << QStringList{"سار الرجل۔", "ثم وقف۔"};
    // A run of marks closes one sentence: the three dots after the last word must not yield
    // further sentences of a lone dot.
    QTest::newRow("marks together") << "أحقًا؟! نعم..." << QStringList{"أحقًا؟!", "نعم..."};
    QTest::newRow("an ellipsis") << "انتظرنا… ثم جاء." << QStringList{"انتظرنا…", "ثم جاء."};
    // Neither the stop after د nor the one after هـ, a single letter with a tatweel, ends the
    // sentence, so the whole text is one span.
    QTest::newRow("one-letter abbreviations")
        << "قال د. سالم إن المنارة بنيت سنة ١٢٠٠ هـ. وما زالت قائمة."
        << QStringList{"قال د. سالم إن المنارة بنيت سنة ١٢٠٠ هـ. وما زالت قائمة."};
    QTest::newRow("Latin abbreviations")
        << "زارنا Dr. Holm وكتب e.g. كلمة. ثم سافر."
        << QStringList{"زارنا Dr. Holm وكتب e.g. كلمة.", "ثم سافر."};
    QTest::newRow("a number's point") << "بلغ الطول 3.5 متر. انتهى."
                                      << QStringList{"بلغ الطول 3.5 متر.", "انتهى."};
    // The question mark and the stop inside the guillemets are passed over; the sentence runs on
    // to the stop after the closing one.
    QTest::newRow("a quotation stays whole")
        << "قال: «هل تأتي؟ الموج عالٍ.» ثم مضى. وبقينا."
        << QStringList{"قال: «هل تأتي؟ الموج عالٍ.» ثم مضى.", "وبقينا."};
    QTest::newRow("a closing quote goes with its mark")
        << "صاح \"قف!\" فوقفنا." << QStringList{"صاح \"قف!\"", "فوقفنا."};
    // The line break belongs to neither sentence, and the guillemet left open before it does not
    // hold the next paragraph back.
    QTest::newRow("a paragraph ends a sentence, a quotation too")
        << "عنوان الفصل\nقال: «ابدأ\nالآن." << QStringList{"عنوان الفصل", "قال: «ابدأ", "الآن."};
    // Spans leave out the white space around a sentence, and text left over without a mark still
    // counts as one.
    QTest::newRow("no mark at the end") << "  بحر بلا نهاية  " << QStringList{"بحر بلا نهاية"};
    QTest::newRow("diacritics, tatweel and Latin stay as they are")
        << "كَتَبَ الـــولد Hello world. تمّ."
        << QStringList{"كَتَبَ الـــولد Hello world.", "تمّ."};
    QTest::newRow("nothing but white space") << " \n  " << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestSentences::split() {
    QFETCH(QString, text);
    QFETCH(QStringList, sentences);
    QStringList found;
    for (const TextSpan &s : splitSentences(text, 0, int(text.size())))
        found << text.mid(s.start, s.length);
    QCOMPARE(found, sentences);
}

// A range that starts inside a sentence and ends inside another takes the parts within it.
void TestSentences::aRangeInsideTheText() {
    const QString text = QStringLiteral("أبحر القارب. غابت الشمس. هبت الريح.");
    // Here from is 5 and to is 18 + 5 = 23, just before the second full stop.
    const int from = int(text.indexOf(u"القارب")), to = int(text.indexOf(u"الشمس")) + 5;
    const QList<TextSpan> spans = splitSentences(text, from, to);
    // The first span is six letters and their stop, 5 to 12; the second starts at 13 and is cut at
    // 23, so its 10 characters lack the stop.
    QCOMPARE(spans, (QList<TextSpan>{{from, 7}, {int(text.indexOf(u"غابت")), 10}}));
    // An end beyond the 35 characters of the text is accepted and yields just the three sentences.
    QCOMPARE(splitSentences(text, 0, 1000).size(), 3);
}

QTEST_APPLESS_MAIN(TestSentences)
#include "tst_sentences.moc"
