// SPDX-License-Identifier: MIT
// The RTF reader and the loading rule: the text, character formats and paragraph formats
// that small documents give, bad input, and the plain-text fallback.

#include "base/error.h"
#include "richtext/documentparts.h"
#include "richtext/documentsink.h"
#include "richtext/plaintext.h"
#include "richtext/unbrokenruns.h"
#include "richtexttest.h"
#include "support/raised.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QtTest>

namespace {

// Feeds small RTF and plain-text inputs to the reader and compares the resulting documents with
// expected text, formats or error messages. Most checks are tables: a slot ending in _data adds
// rows, and Qt Test calls the slot of the same name once per row, which fetches the columns by
// name and builds a document of its own. Inputs stand inline as raw strings, so that RTF
// backslashes read as in a file, or come from the fixture directory, whose root the build supplies
// as a string literal. Since rows share no document, one can be added or removed without touching
// the others.
const QString fixtureDir = QStringLiteral(QAVELUND_SOURCE_DIR "/tests/fixtures/rtf");

// Ends the whole run when the file cannot be read. Returning empty bytes instead would give a
// misleading mismatch, because empty input is itself valid and loads as an empty text.
QByteArray fixture(const QString &name) {
    QFile file(fixtureDir + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return file.readAll();
}

} // namespace

class TestRtfReader : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void characterFormat_data();
    void characterFormat();
    void paragraphFormat_data();
    void paragraphFormat();
    void loading_data();
    void loading();
    void fileThatCannotBeOpened_data();
    void fileThatCannotBeOpened();
    void deepNestingIsBounded();
    void tables_data();
    void tables();
    void readingOrder_data();
    void readingOrder();
    void tableFormats();
    void footnotes();
    void pageParts_data();
    void pageParts();
    void regressions_data();
    void regressions();
    void overlongRunsAreBroken_data();
    void overlongRunsAreBroken();
};

void TestRtfReader::text_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    const auto row = [](const char *name, const QByteArray &rtf, const QString &text) {
        QTest::newRow(name) << rtf << text;
    };
    row("paragraphs", R"({\rtf1\ansi Hello\par World})", "Hello\nWorld");
    row("the last mark ends the last paragraph", R"({\rtf1 a\par})", "a");
    row("empty paragraphs", R"({\rtf1 a\par\par b\par})", "a\n\nb");
    row("a space ends a control word", R"({\rtf1 \b bold\b0  x})", "bold x");
    row("a non-letter ends a control word", R"({\rtf1 a\tab;b})", "a\t;b");
    row("digits end with the parameter", R"({\rtf1 \fs20x\li-720y})", "xy");
    row("a hyphen not before a digit is text", R"({\rtf1 \b-x})", "-x");
    row("escaped braces and backslash", R"({\rtf1 \{a\}\\})", "{a}\\");
    row("line ends are not text", "{\\rtf1 a\r\nb\nc}", "abc");
    row("a backslash before a line end is a paragraph", "{\\rtf1 a\\\r\nb}", "a\nb");
    row("control bytes are not text", QByteArray("{\\rtf1 a\x01\x00z}", 13), "az");
    row("code page 1256", R"({\rtf1\ansi\ansicpg1256 \'c7\'e1\'c8\'cd\'d1})", "البحر");
    row("code page 1252 by default", R"({\rtf1\ansi caf\'e9})", "café");
    row("the font's character set decides",
        R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Times;}{\f1\fcharset178 Amiri;}}\f1 \'c7\f0 \'e9})",
        "اé");
    row("Greek character set", R"({\rtf1\ansi{\fonttbl{\f0\fcharset161 Arial;}}\f0\'e1})", "α");
    row("symbol faces read as the signs they draw", fixture("cases/symbol-fonts.rtf"),
        QString::fromUcs4(U"•\tبند\nα β γ π ≠ €\n▪➢✓\n\U0001F577\U0001F5F8\u2B60\n•✓"));
    row("a face by its name alone", R"({\rtf1{\fonttbl{\f1 symbol;}}\f1 p})", "π");
    row("a text face keeps its bytes", R"({\rtf1{\fonttbl{\f1\fcharset2 Marlett;}}\f1 p})", "p");
    row("a font's code page", R"({\rtf1\ansi{\fonttbl{\f0\cpg1251 Arial;}}\f0\'c0})", "А");
    row("the right-to-left run takes the associated font's code page",
        R"({\rtf1\ansi{\fonttbl{\f0\fcharset0 Times;}{\f1\fcharset178 Amiri;}}\rtlch\af1\ltrch\f0 \'e9\rtlch \'c7})",
        "éا");
    row("an \\af after \\dbch leaves the right-to-left code page",
        R"({\rtf1\ansi{\fonttbl{\f0 Times;}{\f1\fcharset178 Amiri;}{\f2\fcharset134 SimSun;}})"
        R"(\rtlch\af1 \ltrch\loch\f0\hich\af0\dbch\af2 \rtlch \'c7})",
        "ا");
    row("an unknown code page reads as 1252", R"({\rtf1\ansi\ansicpg77777 \'e9})", "é");
    row("\\f decides the code page of right-to-left text without \\af",
        fixture("cases/rtl-font-by-f.rtf"), "الكاتب مدينة");
    row("Mac, double-byte and unknown code pages", fixture("cases/code-pages.rtf"),
        "あア\nالبحر ١٢\n가\n啊\n中\nあ\ncafé");
    row("Mac Arabic as the document's code page",
        R"({\rtf1\mac\ansicpg10004 \'c7\'e4\'c8\'cd\'d1})", "البحر");
    row("control characters are not text", R"({\rtf1 a\u133?b\u127?c\u31?d})", "abcd");
    row("\\u with one fallback", R"({\rtf1 \u1575?\u1604?})", "ال");
    row("\\uc2 skips two", R"({\rtf1\uc2 \u1575\'3f\'3fx})", "اx");
    row("\\uc0 skips none", R"({\rtf1\uc0 \u1575 x})", "اx");
    row("\\uc belongs to its group", R"({\rtf1{\uc2 \u1575??}\u1604?x})", "الx");
    row("a control word is one fallback", R"({\rtf1\uc1 \u1575\'c7x})", "اx");
    row("a group ends the fallback", R"({\rtf1\uc3 \u1575{x}y})", "اxy");
    row("a double-byte fallback with an escaped trail byte",
        R"({\rtf1\ansi\ansicpg932 \uc2\u34920\'95\\\'95\\\'83A})", "表表ア");
    row("a control word ends the fallback", R"({\rtf1\uc2 \u1575\'c7\par x\u1604\u1605?})",
        "ا\nxلم");
    row("absurd \\uc, \\bin and \\' keep the text", fixture("cases/absurd-parameters.rtf"),
        "ا\nbل\na4xyz\nB");
    row("negative \\u", R"({\rtf1 \u-4064?})", QString(QChar(0xF020)));
    row("a surrogate pair", R"({\rtf1 \u-10179?\u-8704?})", QString::fromUtf8("😀"));
    row("a lone surrogate", R"({\rtf1 \u-10179?x})", QString(QChar::ReplacementCharacter) + "x");
    row("a paragraph separator by \\u", R"({\rtf1 a\u8233?b})", "a\u2028b");
    row("unknown \\* destination skipped", R"({\rtf1 a{\*\generator Word;}{\*\unknown{x}}b})",
        "ab");
    row("\\* before a word that is not a destination", R"({\rtf1 a{\*\cs10 Default;}b})", "ab");
    row("unknown destination without \\* is text", R"({\rtf1 {\nosuchgroup{a}{\*\ud{b}}}})", "ab");
    row("tables of the document are not text",
        R"({\rtf1{\fonttbl{\f0 Times;}}{\colortbl;\red255\green0\blue0;}{\stylesheet{\s0 Normal;}})"
        R"({\info{\title T}{\author A}{\*\company C}}x})",
        "x");
    row("headers and footers are not in the flow",
        R"({\rtf1{\header h}{\footer f}{\headerl l}{\footerr r}body})", "body");
    row("a field shows its result", R"({\rtf1 {\field{\*\fldinst PAGE}{\fldrslt 3}}})", "3");
    row("a hyperlink field",
        R"({\rtf1 a{\field{\*\fldinst{HYPERLINK "http://x"}}{\fldrslt{link}}}b})", "alinkb");
    row("a SYMBOL field shows its character once",
        R"({\rtf1\ansi\ansicpg1256{\fonttbl{\f1\fcharset178 Amiri;}})"
        R"({\field{\*\fldinst{SYMBOL 167 \\f "Amiri" \\s 14}}{\fldrslt{\'a7}}}})",
        "§");
    row("a SYMBOL field in its font's code page",
        R"({\rtf1\ansi{\fonttbl{\f1\fcharset178 Amiri;}}{\field{\*\fldinst SYMBOL 199 \\f "Amiri"}}})",
        "ا");
    row("a SYMBOL field without a result", R"({\rtf1{\field{\*\fldinst SYMBOL 65}}})", "A");
    row("a Unicode SYMBOL field", R"({\rtf1{\field{\*\fldinst SYMBOL 1575 \\u}{\fldrslt ?}}})",
        "ا");
    row("a hexadecimal SYMBOL code", R"({\rtf1{\field{\*\fldinst SYMBOL 0x42}{\fldrslt ?}}})", "B");
    row("nested fields",
        R"({\rtf1{\field{\*\fldinst A}{\fldrslt x{\field{\*\fldinst SYMBOL 66}{\fldrslt b}}y}}})",
        "xBy");
    row("\\bin skips its bytes", "{\\rtf1 a{\\pict\\bin5 {}\\}{z}b}", "ab");
    row("\\bin in the text", "{\\rtf1 a\\bin3 xyzb}", "ab");
    row("\\bin past the end", "{\\rtf1 a\\bin99 xy", "a");
    row("pictures, and objects through their result",
        R"({\rtf1 a{\pict\wmetafile8 0123abcd}{\object{\*\objdata 00}{\result r}}b})", "arb");
    // the shapes other writers give, one hand-made file each
    row("UTF-8 bytes under code page 65001, by font and by document",
        fixture("cases/utf8-code-page.rtf"), "كتاب الرحلة\nسفر طويل");
    row("the Unicode twin of \\upr, not its 8-bit one", fixture("cases/ud-over-upr.rtf"),
        "مدينة بعيدة");
    row("an object shows its result", fixture("cases/object-result.rtf"), "قبل معادلة بعد");
    row("a column break ends the paragraph", fixture("cases/column-break.rtf"),
        "العمود الأول\nالعمود الثاني");
    row("a text box's paragraphs where the box stands", fixture("cases/text-box.rtf"),
        "قبل الصندوق\nسطر أول\nسطر ثان\nبعد الصندوق");
    row("a \\bin past the data ends its group only", fixture("cases/bin-past-end.rtf"),
        "أولثانثالث\nرابع");
    row("\\result and \\ud outside their groups are text", R"({\rtf1 {\result a}{\*\ud b}})", "ab");
    row("special characters",
        R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\~\-\_})",
        QString::fromUtf8("—–•‘’“”\u00A0\u00AD\u2011"));
    row("hidden text is not shown", R"({\rtf1 a{\v secret}b\v x\v0 c})", "abc");
    row("hidden characters of every kind",
        R"({\rtf1 a{\v \u1575?\'e9\tab\emdash\~{\field{\*\fldinst SYMBOL 66}}}b})", "ab");
    row("a hidden paragraph mark joins its paragraphs", R"({\rtf1 a{\v\par}b\par c})", "ab\nc");
    row("plain ends hidden text", R"({\rtf1 \v x\plain y})", "y");
    row("a line break inside a paragraph", R"({\rtf1 a\line b})", "a\u2028b");
    row("page and section end paragraphs", R"({\rtf1 a\page b\sect c})", "a\nb\nc");
    row("table cells and rows", R"({\rtf1 a\cell b\cell\row c})", "a\tb\t\nc");
    row("text deeper than the bound", fixture("cases/deeper-than-bound.rtf"),
        "before deep text\nmore after");
    row("unbalanced groups end at the end", R"({\rtf1 a{\b b{\i c)", "abc");
    row("nothing after the document's group", R"({\rtf1 a}b{c})", "a");
    row("a stray backslash at the end", "{\\rtf1 a\\", "a");
    row("a \\' without digits", R"({\rtf1 a\'zz})", "azz");
    row("a \\' with one digit", R"({\rtf1 a\'4{b}\'e)", "a4be");
    row("a field still open at the end", R"({\rtf1 a{\field{\*\fldinst SYMBOL 66}{\fldrslt b)",
        "aB");
    row("an empty document", R"({\rtf1})", "");
}

// The second check catches what a comparison of text alone could miss: "a\n\nb" must be three
// blocks, while a U+2028 adds none.
void TestRtfReader::text() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    const auto document = readDocument(rtf);
    QCOMPARE(documentText(*document), text);
    // Each paragraph break of the text is a block of its own, none a character inside one.
    QCOMPARE(document->blockCount(), text.count(u'\n') + 1);
}

// Tables read as a copy of them reads: a row's cells by tabs, its rows and a cell's
// paragraphs by line breaks. A document keeps a paragraph before a table that begins it and
// after one that ends it.
void TestRtfReader::tables_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tables");
    QTest::newRow("rows as Word writes them")
        << QByteArray(R"({\rtf1 \trowd\cellx2000\cellx4000\pard\intbl a\cell b\cell\row)"
                      R"(\trowd\cellx2000\cellx4000\pard\intbl c\cell d\cell\row\pard after})")
        << QStringLiteral("\na\tb\nc\td\nafter") << 1;
    QTest::newRow("pandoc's, a \\par before each \\cell") << fixture("cases/pandoc-table.rtf")
        << QStringLiteral("before\nMonth\tCatch\nJanuary\tCod from the deep banks\nand the shelf\nafter")
        << 1;
    QTest::newRow("a cell of two paragraphs")
        << QByteArray(R"({\rtf1 \trowd\cellx2000\cellx4000\pard\intbl one\par two\cell b\cell\row})")
        << QStringLiteral("\none\ntwo\tb\n") << 1;
    QTest::newRow("empty cells")
        << QByteArray(R"({\rtf1 \trowd\cellx1\cellx2\cellx3\pard\intbl\cell b\cell\cell\row})")
        << QStringLiteral("\n\tb\t\n") << 1;
    QTest::newRow("a nested table") << fixture("cases/nested-tables.rtf")
        << QStringLiteral("\nouter1\ninner1\tinner2\n\touter2\nafter") << 2;
    QTest::newRow("three rows ending the text, a mirrored one")
        << QByteArray(R"({\rtf1 \trowd\rtlrow\cellx9\cellx18\pard\intbl a\cell A\cell\row)"
                      R"(\trowd\rtlrow\cellx9\cellx18\pard\intbl b\cell B\cell\row)"
                      R"(\trowd\rtlrow\cellx9\cellx18\pard\intbl c\cell C\cell\row})")
        << QStringLiteral("\na\tA\nb\tB\nc\tC\n") << 1;
    QTest::newRow("five rows, text after")
        << QByteArray(R"({\rtf1 \trowd\cellx9\pard\intbl 1\cell\row\intbl 2\cell\row)"
                      R"(\intbl 3\cell\row\intbl 4\cell\row\intbl 5\cell\row\pard after})")
        << QStringLiteral("\n1\n2\n3\n4\n5\nafter") << 1;
    QTest::newRow("two tables apart")
        << QByteArray(R"({\rtf1 \trowd\cellx9\pard\intbl a\cell\row\pard mid\par)"
                      R"(\trowd\cellx9\pard\intbl b\cell\row})")
        << QStringLiteral("\na\nmid\nb\n") << 2;
}

// The characters as they are read: a right-to-left row from its first cell, on the right, its
// merged cells once; every position once, and back.
void TestRtfReader::readingOrder_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("read");
    QTest::newRow("right-to-left rows")
        << QByteArray(R"({\rtf1 \trowd\rtlrow\cellx2000\cellx4000\pard\intbl a\cell b\cell\row)"
                      R"(\trowd\rtlrow\cellx2000\cellx4000\pard\intbl c\cell d\cell\row\pard after})")
        << QStringList{"a", "b", "c", "d", "after"};
    QTest::newRow("merged each way") << fixture("cases/table-formats.rtf")
        << QStringList{"before", "أ", "ب", "ج", "د", "ه", "و", "ز", "after"};
    QTest::newRow("left to right, as it stands")
        << QByteArray(R"({\rtf1 \trowd\cellx2000\cellx4000\pard\intbl a\cell b\cell\row})")
        << QStringList{"a", "b"};
}

void TestRtfReader::readingOrder() {
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, read);
    const auto document = readDocument(rtf);
    const QString characters = document->toPlainText();
    const ReadingOrder order(*document, characters);
    QCOMPARE(order.text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts), read);
    QList<bool> seen(characters.size(), false);
    for (int i = 0; i < characters.size(); ++i) {
        const int position = order.position(i);
        QVERIFY(position >= 0 && position < characters.size() && !seen[position]);
        seen[position] = true;
        QCOMPARE(order.index(position), i);
        QCOMPARE(order.text().at(i), characters.at(position));
    }
}

void TestRtfReader::tables() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(int, tables);
    const auto document = readDocument(rtf);
    QCOMPARE(plainText(*document, 0, document->characterCount() - 1), text);
    int found = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (QTextTable *table = QTextCursor(block).currentTable();
            table && table->firstPosition() == block.position())
            ++found;
    }
    QCOMPARE(found, tables);
}

// Widths from \cellx, borders and their widths and colours, shading, merges both ways and a
// right-to-left row.
void TestRtfReader::tableFormats() {
    const auto document = readDocument(fixture("cases/table-formats.rtf"));
    QTextTable *table = QTextCursor(document->findBlockByNumber(1)).currentTable();
    QVERIFY(table);
    QCOMPARE(table->rows(), 3);
    QCOMPARE(table->columns(), 3);
    const QTextTableFormat format = table->format();
    // The right-to-left rows go from the last column, their first cell on the right.
    QVERIFY(format.boolProperty(DocumentSink::MirroredTableProperty));
    const QList<QTextLength> widths = format.columnWidthConstraints();
    QCOMPARE(widths.size(), 3);
    QCOMPARE(widths.at(2).rawValue(), 2000 / 15.0);
    QCOMPARE(widths.at(1).rawValue(), 1000 / 15.0);
    QCOMPARE(widths.at(0).rawValue(), 1500 / 15.0);
    const QTextTableCellFormat first = table->cellAt(0, 2).format().toTableCellFormat();
    QCOMPARE(first.topBorder(), 2.0);
    QCOMPARE(first.leftBorder(), 1.0);
    QCOMPARE(first.bottomBorderBrush().color(), QColor(255, 0, 0));
    QCOMPARE(first.topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    const QTextTableCellFormat second = table->cellAt(0, 1).format().toTableCellFormat();
    QCOMPARE(second.background().color(), QColor(200, 220, 240));
    QCOMPARE(second.leftBorderStyle(), QTextFrameFormat::BorderStyle_None);
    QCOMPARE(table->cellAt(0, 2).rowSpan(), 2); // \clvmgf … \clvmrg
    QCOMPARE(table->cellAt(0, 0).rowSpan(), 2);
    QCOMPARE(table->cellAt(1, 1).columnSpan(), 1);
    QCOMPARE(table->cellAt(2, 1).columnSpan(), 2); // \clmgf … \clmrg
    QCOMPARE(table->cellAt(2, 1).firstCursorPosition().block().text().trimmed(), QString::fromUtf8("ه"));
    // Cells joined from the right keep the space QTextTable puts between their contents.
    QCOMPARE(plainText(*document, 0, document->characterCount() - 1),
             QString::fromUtf8("before\nأ\tب\tج\nد\n ه\tو\nز\nafter"));
}

void TestRtfReader::characterFormat_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("value");
    const QByteArray fonts =
        R"({\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fnil\fcharset178 Amiri;}})";
    const QByteArray colours = R"({\colortbl;\red255\green0\blue0;\red31\green73\blue125;})";
    const int weight = QTextFormat::FontWeight;
    const int size = QTextFormat::FontPointSize;
    const int families = QTextFormat::FontFamilies;
    const QVariant none;
    const QVariant amiri = QStringList{"Amiri"};
    const QVariant times = QStringList{"Times New Roman"};
    QTest::newRow("bold on") << QByteArray(R"({\rtf1 a\b b\b0 c})") << 1 << weight
                             << QVariant(int(QFont::Bold));
    QTest::newRow("bold off") << QByteArray(R"({\rtf1 a\b b\b0 c})") << 2 << weight << none;
    QTest::newRow("a group restores") << QByteArray(R"({\rtf1 {\b a}b})") << 1 << weight << none;
    QTest::newRow("nested groups") << QByteArray(R"({\rtf1 {\b {\i a}{\b0 b}c}})") << 2 << weight
                                   << QVariant(int(QFont::Bold));
    QTest::newRow("italic") << QByteArray(R"({\rtf1 \i a})") << 0 << int(QTextFormat::FontItalic)
                            << QVariant(true);
    QTest::newRow("underline") << QByteArray(R"({\rtf1 \ul a})") << 0
                               << int(QTextFormat::TextUnderlineStyle)
                               << QVariant(int(QTextCharFormat::SingleUnderline));
    QTest::newRow("underline none") << QByteArray(R"({\rtf1 \ul\ulnone a})") << 0
                                    << int(QTextFormat::TextUnderlineStyle) << none;
    QTest::newRow("strike") << QByteArray(R"({\rtf1 \strike a})") << 0
                            << int(QTextFormat::FontStrikeOut) << QVariant(true);
    QTest::newRow("a tracked deletion is struck through")
        << QByteArray(R"({\rtf1 a{\deleted b}c})") << 1 << int(QTextFormat::FontStrikeOut)
        << QVariant(true);
    QTest::newRow("size in half points")
        << QByteArray(R"({\rtf1 \fs28 a})") << 0 << size << QVariant(14.0);
    QTest::newRow("default size") << QByteArray(R"({\rtf1 a})") << 0 << size << QVariant(12.0);
    QTest::newRow("a huge size is bounded")
        << QByteArray(R"({\rtf1 \fs2000000000 a})") << 0 << size << QVariant(1638.0);
    QTest::newRow("font") << QByteArray(R"({\rtf1)" + fonts + R"(\f1 a})") << 0 << families
                          << amiri;
    QTest::newRow("default font") << QByteArray(R"({\rtf1\deff1)" + fonts + R"( a})") << 0
                                  << families << amiri;
    QTest::newRow("plain resets") << QByteArray(R"({\rtf1 \b\fs40\plain a})") << 0 << weight
                                  << none;
    const QByteArray scripts =
        R"({\rtf1\ansicpg1256)" + fonts + R"(\rtlch\af1\afs32 \ltrch\f0\fs20 \u1575? a})";
    QTest::newRow("Arabic letters take the associated font") << scripts << 0 << families << amiri;
    QTest::newRow("Arabic letters take the associated size")
        << scripts << 0 << size << QVariant(16.0);
    QTest::newRow("Latin letters take the other font") << scripts << 2 << families << times;
    QTest::newRow("neutrals take the run's direction") << scripts << 1 << size << QVariant(10.0);
    QTest::newRow("\\hich and \\dbch fonts are not the associated font")
        << QByteArray(R"({\rtf1)" + fonts +
                      R"(\rtlch\af1 \ltrch\hich\af0\loch\f0\dbch\af0 \u1575?})")
        << 0 << families << amiri;
    QTest::newRow("\\rtlch after \\dbch names the associated font again")
        << QByteArray(R"({\rtf1)" + fonts + R"(\dbch\af0\rtlch\af1 \u1575?})") << 0 << families
        << amiri;
    QTest::newRow("associated bold") << QByteArray(R"({\rtf1\ansicpg1256 \rtlch\ab \ltrch \'c7a})")
                                     << 0 << weight << QVariant(int(QFont::Bold));
    QTest::newRow("associated bold leaves Latin")
        << QByteArray(R"({\rtf1\ansicpg1256 \rtlch\ab \ltrch \'c7a})") << 1 << weight << none;
    QTest::newRow("colour") << QByteArray(R"({\rtf1)" + colours + R"(\cf1 a})") << 0
                            << int(QTextFormat::ForegroundBrush)
                            << QVariant(QBrush(QColor(255, 0, 0)));
    QTest::newRow("automatic colour") << QByteArray(R"({\rtf1)" + colours + R"(\cf0 a})") << 0
                                      << int(QTextFormat::ForegroundBrush) << none;
    QTest::newRow("a colour past the table") << QByteArray(R"({\rtf1)" + colours + R"(\cf9 a})")
                                             << 0 << int(QTextFormat::ForegroundBrush) << none;
    QTest::newRow("highlight") << QByteArray(R"({\rtf1)" + colours + R"(\highlight2 a})") << 0
                               << int(QTextFormat::BackgroundBrush)
                               << QVariant(QBrush(QColor(31, 73, 125)));
    QTest::newRow("superscript") << QByteArray(R"({\rtf1 \super a})") << 0
                                 << int(QTextFormat::TextVerticalAlignment)
                                 << QVariant(int(QTextCharFormat::AlignSuperScript));
    QTest::newRow("subscript") << QByteArray(R"({\rtf1 \sub a})") << 0
                               << int(QTextFormat::TextVerticalAlignment)
                               << QVariant(int(QTextCharFormat::AlignSubScript));
    const QByteArray symbol =
        R"({\rtf1\ansicpg1256)" + fonts +
        R"({\field{\*\fldinst SYMBOL 167 \\f "Amiri" \\s 14}{\fldrslt \'a7}}})";
    QTest::newRow("a SYMBOL field's font") << symbol << 0 << families << amiri;
    QTest::newRow("a SYMBOL field's size") << symbol << 0 << size << QVariant(14.0);
    // A symbol face's own table would draw nothing for the characters it stands for.
    QTest::newRow("a symbol face's text takes the text's face")
        << QByteArray(R"({\rtf1{\fonttbl{\f1\fcharset2 Symbol;}}\f1 a})") << 0 << families << none;
    QTest::newRow("a symbol face's SYMBOL field takes the text's face")
        << QByteArray(R"({\rtf1{\field{\*\fldinst SYMBOL 183 \\f "Wingdings"}}})") << 0 << families
        << none;
}

void TestRtfReader::characterFormat() {
    QFETCH(QByteArray, rtf);
    QFETCH(int, position);
    QFETCH(int, property);
    QFETCH(QVariant, value);
    const auto document = readDocument(rtf);
    QTextCursor cursor(document.get());
    cursor.setPosition(position + 1); // the format of the character before the cursor
    QCOMPARE(cursor.charFormat().property(property), value);
}

void TestRtfReader::paragraphFormat_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("value");
    const int direction = QTextFormat::LayoutDirection;
    const int alignment = QTextFormat::BlockAlignment;
    const QVariant none;
    QTest::newRow("right to left")
        << QByteArray(R"({\rtf1 \rtlpar a})") << 0 << direction << QVariant(int(Qt::RightToLeft));
    QTest::newRow("left to right")
        << QByteArray(R"({\rtf1 \ltrpar a})") << 0 << direction << QVariant(int(Qt::LeftToRight));
    QTest::newRow("the control's direction")
        << QByteArray(R"({\rtf1 a})") << 0 << direction << none;
    QTest::newRow("right") << QByteArray(R"({\rtf1 \qr a})") << 0 << alignment
                           << QVariant(int(Qt::AlignRight | Qt::AlignAbsolute));
    QTest::newRow("left") << QByteArray(R"({\rtf1 \ql a})") << 0 << alignment
                          << QVariant(int(Qt::AlignLeft | Qt::AlignAbsolute));
    QTest::newRow("centre") << QByteArray(R"({\rtf1 \qc a})") << 0 << alignment
                            << QVariant(int(Qt::AlignHCenter));
    QTest::newRow("justify") << QByteArray(R"({\rtf1 \qj a})") << 0 << alignment
                             << QVariant(int(Qt::AlignJustify));
    QTest::newRow("natural") << QByteArray(R"({\rtf1 a})") << 0 << alignment << none;
    QTest::newRow("left indent") << QByteArray(R"({\rtf1 \li1440 a})") << 0
                                 << int(QTextFormat::BlockLeftMargin) << QVariant(96.0);
    QTest::newRow("right indent") << QByteArray(R"({\rtf1 \ri720 a})") << 0
                                  << int(QTextFormat::BlockRightMargin) << QVariant(48.0);
    QTest::newRow("first-line indent") << QByteArray(R"({\rtf1 \fi-360 a})") << 0
                                       << int(QTextFormat::TextIndent) << QVariant(-24.0);
    const int leftMargin = QTextFormat::BlockLeftMargin;
    const int rightMargin = QTextFormat::BlockRightMargin;
    QTest::newRow("right to left: \\li is the start, on the right")
        << QByteArray(R"({\rtf1 \rtlpar\li1440 a})") << 0 << rightMargin << QVariant(96.0);
    QTest::newRow("right to left: \\li leaves the left")
        << QByteArray(R"({\rtf1 \rtlpar\li1440 a})") << 0 << leftMargin << none;
    QTest::newRow("right to left: \\ri is the end, on the left")
        << QByteArray(R"({\rtf1 \rtlpar\ri720 a})") << 0 << leftMargin << QVariant(48.0);
    QTest::newRow("right to left: \\lin wins")
        << QByteArray(R"({\rtf1 \rtlpar\li709\ri0\lin1440\rin0 a})") << 0 << rightMargin
        << QVariant(96.0);
    QTest::newRow("right to left: \\rin wins")
        << QByteArray(R"({\rtf1 \rtlpar\ri100\rin720 a})") << 0 << leftMargin << QVariant(48.0);
    QTest::newRow("left to right: \\lin wins")
        << QByteArray(R"({\rtf1 \ltrpar\li720\lin1440 a})") << 0 << leftMargin << QVariant(96.0);
    QTest::newRow("left to right: \\rin wins")
        << QByteArray(R"({\rtf1 \ltrpar\ri0\rin720 a})") << 0 << rightMargin << QVariant(48.0);
    QTest::newRow("a Word right-to-left list item hangs on the right")
        << fixture("cases/rtl-lists.rtf") << 0 << rightMargin << QVariant(48.0);
    QTest::newRow("a LibreOffice right-to-left list item hangs on the right")
        << fixture("cases/rtl-lists.rtf") << 1 << rightMargin << QVariant(709 / 15.0);
    QTest::newRow("a right-to-left quotation is indented on the right")
        << fixture("cases/rtl-lists.rtf") << 2 << rightMargin << QVariant(96.0);
    QTest::newRow("a left-to-right quotation is indented on the left")
        << fixture("cases/rtl-lists.rtf") << 3 << leftMargin << QVariant(96.0);
    QTest::newRow("pard forgets \\lin")
        << QByteArray(R"({\rtf1 \rtlpar\lin1440 a\par\pard\rtlpar\li720 b})") << 1 << rightMargin
        << QVariant(48.0);
    QTest::newRow("space before") << QByteArray(R"({\rtf1 \sb240 a})") << 0
                                  << int(QTextFormat::BlockTopMargin) << QVariant(16.0);
    QTest::newRow("space after") << QByteArray(R"({\rtf1 \sa120 a})") << 0
                                 << int(QTextFormat::BlockBottomMargin) << QVariant(8.0);
    QTest::newRow("a huge indent is bounded")
        << QByteArray(R"({\rtf1 \li2000000000 a})") << 0 << int(QTextFormat::BlockLeftMargin)
        << QVariant(2112.0);
    QTest::newRow("line spacing 1.5") << QByteArray(R"({\rtf1 \sl360\slmult1 a})") << 0
                                      << int(QTextFormat::LineHeight) << QVariant(150.0);
    QTest::newRow("line spacing 1.5, kind")
        << QByteArray(R"({\rtf1 \sl360\slmult1 a})") << 0 << int(QTextFormat::LineHeightType)
        << QVariant(int(QTextBlockFormat::ProportionalHeight));
    QTest::newRow("exact line spacing")
        << QByteArray(R"({\rtf1 \sl-300 a})") << 0 << int(QTextFormat::LineHeightType)
        << QVariant(int(QTextBlockFormat::FixedHeight));
    QTest::newRow("a paragraph keeps the properties of its mark")
        << QByteArray(R"({\rtf1 \qc a\par\pard\qr b})") << 0 << alignment
        << QVariant(int(Qt::AlignHCenter));
    QTest::newRow("pard resets") << QByteArray(R"({\rtf1 \qc a\par\pard b})") << 1 << alignment
                                 << none;
    QTest::newRow("the last paragraph without a mark")
        << QByteArray(R"({\rtf1 a\par\rtlpar b})") << 1 << direction
        << QVariant(int(Qt::RightToLeft));
    QTest::newRow("properties of a closed group are gone")
        << QByteArray(R"({\rtf1 {\qc a}\par b})") << 0 << alignment << none;
}

void TestRtfReader::paragraphFormat() {
    QFETCH(QByteArray, rtf);
    QFETCH(int, block);
    QFETCH(int, property);
    QFETCH(QVariant, value);
    const auto document = readDocument(rtf);
    QCOMPARE(document->findBlockByNumber(block).blockFormat().property(property), value);
}

// An empty error column means that loading must succeed; otherwise it holds the exact message
// expected and the text is not compared.
void TestRtfReader::loading_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("plain text, CR LF") << QByteArray("one\r\ntwo") << "one\ntwo"
                                       << "";
    // The final line end of plain text is kept, unlike a final \par in RTF.
    QTest::newRow("plain text, LF") << QByteArray("one\ntwo\n") << "one\ntwo\n"
                                    << "";
    QTest::newRow("plain text, CR") << QByteArray("one\rtwo") << "one\ntwo"
                                    << "";
    QTest::newRow("plain Windows-1256") << QByteArray("\xc7\xe1\xe3\xe1\xcd") << "الملح"
                                        << "";
    // The literal is split because "\x01b" would be read as the single escape 0x1b. The tab is the
    // one control character here that survives.
    QTest::newRow("control characters") << QByteArray("a\x01"
                                                      "b\x7f\tc\x1b")
                                        << "ab\tc"
                                        << "";
    QTest::newRow("empty") << QByteArray() << ""
                           << "";
    // Input that does not open with {\rtf is shown as it stands, braces included. The next row
    // shows that even one space before the brace has that effect.
    QTest::newRow("not quite RTF") << QByteArray("{\\rt a}") << "{\\rt a}"
                                   << "";
    QTest::newRow("RTF after a space is text") << QByteArray(" {\\rtf1 a}") << " {\\rtf1 a}"
                                               << "";
    // Nine bytes are four letters, the NUL and four more letters. Unlike other control characters
    // in plain text, which are dropped, a NUL makes the load fail.
    QTest::newRow("a NUL byte") << QByteArray("text\0more", 9) << ""
                                << "Failed to Load Stream";
    QTest::newRow("a picture") << QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11) << ""
                               << "Failed to Load Stream";
}

// The pointer is assigned inside the lambda, so it stays null when readDocument raises an error.
// That is why the text is compared only if a document exists.
void TestRtfReader::loading() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, error);
    std::unique_ptr<QTextDocument> document;
    QCOMPARE(raised([&] { document = readDocument(bytes); }), error.isEmpty() ? nothingRaised : error);
    if (document)
        QCOMPARE(documentText(*document), text);
}

void TestRtfReader::fileThatCannotBeOpened_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << "/nonexistent/5.rtf";
    // A directory exists but cannot be opened as a file, and must give the same message as a
    // missing path.
    QTest::newRow("a directory") << QDir::tempPath();
}

void TestRtfReader::fileThatCannotBeOpened() {
    QFETCH(QString, path);
    QCOMPARE(raised([&] { loadDocument(path); }), QStringLiteral("Cannot open file %1").arg(path));
}

// The x within the braces must survive, and so must the y after them. Braces past the bound still
// have to be counted: if a closing one were matched to the wrong level, the document's group would
// end early and y would be dropped as text after it.
void TestRtfReader::deepNestingIsBounded() {
    const QByteArray deep = QByteArray(100000, '{') + "x" + QByteArray(100000, '}');
    QCOMPARE(documentText(*readDocument("{\\rtf1 " + deep + "y}")), "xy");
    QCOMPARE(documentText(*readDocument("{\\rtf1 " + QByteArray(500, '{') + "x" +
                                        QByteArray(500, '}') + "y}")),
             "xy");
}

// Footnote marks stay in the text where they stand, raised as the file has them; the notes
// follow the text after a rule, each with its number, in order. The body's positions are
// those of the text without notes, so what points into the body stays right.
void TestRtfReader::footnotes() {
    const auto document = readDocument(fixture(QStringLiteral("cases/footnotes.rtf")));
    const QString body = QStringLiteral("نص أول1، ثم نص ثان2.\nخاتمة");
    // The notes add an empty paragraph for the rule and one paragraph each, so the blocks are 0
    // and 1 for the body, 2 for the rule, 3 and 4 for the notes.
    QCOMPARE(documentText(*document),
             body + QStringLiteral("\n\n1 حاشية أولى\n2 حاشية ثانية"));
    // 6 and 18 are the indexes of the digits 1 and 2 in the body. A cursor reports the character
    // before it, so mark + 1 tests the digit and mark tests the letter in front, which must not be
    // raised.
    for (const int mark : {6, 18}) {
        QTextCursor cursor(document.get());
        cursor.setPosition(mark + 1);
        QCOMPARE(cursor.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
        cursor.setPosition(mark);
        QCOMPARE(cursor.charFormat().verticalAlignment(), QTextCharFormat::AlignNormal);
    }
    const QTextBlock rule = document->findBlockByNumber(2);
    QVERIFY(rule.text().isEmpty());
    QVERIFY(rule.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth));
    // The rule must sit on its own empty block; set on the last body paragraph, it would change
    // the format of the text itself.
    QVERIFY(!document->findBlockByNumber(1).blockFormat().hasProperty(
        QTextFormat::BlockTrailingHorizontalRulerWidth));
    // A document without notes ends with its text.
    QCOMPARE(documentText(*readDocument(R"({\rtf1 a{\super\chftn}\par})")), "a1");
}

// Headers and footers are parts of the document beside its text, chosen for a page by the
// file's rules, their page fields (\chpgn or PAGE) numbered when a page is printed.
void TestRtfReader::pageParts_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");
    // The title page has a header of its own and no footer. A missing part gives an empty string
    // in pageParts(), so the null QString matches it.
    QTest::newRow("the title page") << 1 << QStringLiteral("صفحة العنوان") << QString();
    QTest::newRow("page 2") << 2 << QStringLiteral("رأس الفصل 2") << QStringLiteral("ذيل 2");
    QTest::newRow("page 11") << 11 << QStringLiteral("رأس الفصل 11") << QStringLiteral("ذيل 11");
}

void TestRtfReader::pageParts() {
    QFETCH(int, page);
    QFETCH(QString, header);
    QFETCH(QString, footer);
    const auto document = readDocument(fixture(QStringLiteral("cases/headers-footers.rtf")));
    QCOMPARE(documentText(*document), QStringLiteral("المتن"));
    // The lookup gives null for a document without headers or footers, as the last check confirms,
    // so the pointer is tested before use.
    const DocumentParts *parts = DocumentParts::of(*document);
    QVERIFY(parts);
    // Numbering takes the part as const and hands back the document to read, so the page number
    // appears in that result: page 11 gives "11" where page 2 gives "2".
    const auto text = [page](const QTextDocument *part) {
        return part ? documentText(*DocumentParts::numbered(*part, page)) : QString();
    };
    QCOMPARE(text(parts->header(page)), header);
    QCOMPARE(text(parts->footer(page)), footer);
    QVERIFY(!DocumentParts::of(*readDocument(R"({\rtf1 a})")));
}

// Inputs that once made the reader fail, each NAME.rtf beside NAME.txt, the text it must show
// in UTF-8 with a line end after it.
void TestRtfReader::regressions_data() {
    QTest::addColumn<QString>("file");
    const QDir dir(fixtureDir + QStringLiteral("/regressions"));
    const QStringList inputs = dir.entryList({QStringLiteral("*.rtf")}, QDir::Files);
    for (const QString &name : inputs)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
    // With no inputs, this row still gives QFETCH a value to fetch, and its empty name makes
    // regressions() skip.
    if (inputs.isEmpty())
        QTest::newRow("none") << QString();
}

void TestRtfReader::regressions() {
    QFETCH(QString, file);
    if (file.isEmpty())
        QSKIP("no regression inputs");
    QFile expected(file.chopped(4) + QStringLiteral(".txt"));
    QVERIFY2(expected.open(QIODevice::ReadOnly), qPrintable(expected.fileName()));
    QString text = QString::fromUtf8(expected.readAll());
    if (text.endsWith(u'\n'))
        text.chop(1);
    const auto document = loadDocument(file);
    QCOMPARE(plainText(*document, 0, document->characterCount() - 1), text); // tables as copied
}

// A run without a break point longer than the loading lets through is given zero-width breaks,
// so that laying it out costs little; the text is otherwise the file's, no break parts a letter
// from its marks or a surrogate pair, and text with break points of its own gets none.
void TestRtfReader::overlongRunsAreBroken_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");   // the document's text without the breaks put in
    QTest::addColumn<int>("breaks");     // how many are put in
    const QByteArray a10k(10000, 'a');
    QTest::newRow("one word of a million letters")
        << "{\\rtf1 " + QByteArray(1000000, 'a') + "}" << QString(1000000, u'a') << 99;
    QByteArray runs = "{\\rtf1 ";
    for (int i = 0; i < 10; ++i)
        runs += (i % 2 ? "{\\b " : "{\\i ") + QByteArray(3000, 'a') + "}";
    QTest::newRow("a word in runs of several formats") << runs + "}" << QString(30000, u'a') << 2;
    QTest::newRow("marks where the limit falls")
        << "{\\rtf1 " + a10k + "\\u1614?\\u1617?b}"
        << QString(10000, u'a') + QChar(0x064E) + QChar(0x0651) + u'b' << 1;
    QTest::newRow("a surrogate pair where the limit falls")
        << "{\\rtf1 " + QByteArray(9999, 'a') + "\\u-10179?\\u-8704?b}"
        << QString(9999, u'a') + QString::fromUcs4(U"\U0001F600") + u'b' << 1;
    QByteArray words = "{\\rtf1 ";
    QString wordsText;
    for (int i = 0; i < 5000; ++i) {
        words += "abcdef ";
        wordsText += QStringLiteral("abcdef ");
    }
    QTest::newRow("ordinary words") << words + "}" << wordsText << 0;
    QTest::newRow("a space just at the limit")
        << "{\\rtf1 " + a10k + " " + a10k + "}" << QString(10000, u'a') + u' ' + QString(10000, u'a')
        << 0;
    QTest::newRow("a paragraph ends a run")
        << "{\\rtf1 " + QByteArray(8000, 'a') + "\\par " + QByteArray(8000, 'a') + "}"
        << QString(8000, u'a') + u'\n' + QString(8000, u'a') << 0;
}

void TestRtfReader::overlongRunsAreBroken() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(int, breaks);
    const QString loaded = documentText(*readDocument(rtf));
    QCOMPARE(int(loaded.count(QChar(loadedBreak))), breaks);
    QCOMPARE(QString(loaded).remove(QChar(loadedBreak)), text);
    for (const QString &paragraph : loaded.split(u'\n')) {
        QString letters = paragraph;
        letters.remove(QRegularExpression(QStringLiteral("\\p{M}")));
        QVERIFY(longestUnbrokenRun(letters) <= unbrokenRunLimit + 1); // + a surrogate's half
    }
    for (qsizetype at = loaded.indexOf(QChar(loadedBreak)); at >= 0;
         at = loaded.indexOf(QChar(loadedBreak), at + 1)) {
        QVERIFY(!loaded.at(at + 1).isMark() && !loaded.at(at + 1).isLowSurrogate());
    }
}

// Supplies main(). The .moc included after it holds the meta-object through which Qt Test finds
// the slots; it is needed here because the class is declared in a source file, and the program
// would not link without it.
QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
