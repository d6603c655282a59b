// SPDX-License-Identifier: MIT
// The content package as the program carries it: lookups and the format of every blob.

#include "base/error.h"
#include "content/ownpackage.h"
#include "content/package.h"
#include "reader/bookidentity.h"
#include "reader/readerstore.h"
#include "richtext/arabicfind.h"
#include "support/inflate.h"
#include "support/raised.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtTest>
#include <algorithm>

// Checks the book this test binary carries, first by looking blobs up and then by opening each
// kind in its own way: inflating chapters, reading picture headers, decoding the table of
// contents. The checks of the prose read plain text files from BOOK_BLOBS instead, and titles()
// ties the two together by requiring each text to begin with its line in the table of contents.
// The tests share no state and need no order. Where the built-in and the appended book differ, the
// expected value follows ownPackage().appended.
class TestPackage : public QObject {
    Q_OBJECT
private slots:
    void theBookAppendedIsPreferred();
    void theBookKnowsItself();
    void lookup_data();
    void lookup();
    void holdsTheBook();
    void tableOfContents();
    void chaptersAreWholeZlibStreams();
    void backgroundsHaveTheirWindowSizes();
    void readsAsABook();
    void titles();
};

// The text a reader shows for chapter n, as the builder dumped it beside the package.
static QString chapterText(int n) {
    // The number is not padded, so chapter 3 is trial3.text. A file that cannot be opened gives an
    // empty text, which then fails the callers' checks on words or title.
    QFile file(QStringLiteral(BOOK_BLOBS "/trial%1.text").arg(n));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Runs from hamza to yeh, so Arabic digits and added letters such as peh (U+067E) fall outside.
static bool isArabicLetter(QChar c) {
    return c.unicode() >= 0x0621 && c.unicode() <= 0x064A;
}

// Fathatan to sukun, the block right after the letters; the superscript alef (U+0670) is not among
// them.
static bool isTashkil(QChar c) {
    return c.unicode() >= 0x064B && c.unicode() <= 0x0652;
}

// Words with at least one Arabic letter, tashkil removed so that vocalised forms count as
// the same word.
static QStringList arabicWords(const QString &text) {
    QStringList words;
    // \p{P} takes in Arabic punctuation as well, so the comma U+060C ends a word just as a full
    // stop does.
    for (const QString &token :
         text.split(QRegularExpression(QStringLiteral("[\\s\\p{P}]+")), Qt::SkipEmptyParts)) {
        QString bare;
        for (QChar c : token)
            if (!isTashkil(c))
                bare += c;
        // Tokens of digits or Latin letters alone are dropped here, and so is one made of tashkil
        // alone, which is empty by now.
        if (std::any_of(bare.begin(), bare.end(), isArabicLetter))
            words << bare;
    }
    return words;
}

// How often the reader's find meets `word` in `text`, walking as it does.
static int occurrences(const QString &text, const QString &word) {
    int count = 0;
    for (FindResult hit = arabicFind(text, word, 0, int(text.size())); hit.start != -1;) {
        ++count;
        // Steps past the hit by the length found, not by the word's own size, so hits do not
        // overlap. In a text of 100 characters, a hit at 10 of length 5 leads to a search from 15
        // over the remaining 85.
        const int start = hit.start + hit.length;
        hit = arabicFind(text, word, start, int(text.size()) - start);
    }
    return count;
}

// The suite runs twice: linked with the book, and as a copy made by qavelund-make with the same
// chapters appended (QAVELUND_APPENDED_BOOK=1), whose blobs are found in place of the linked-in
// ones.
void TestPackage::theBookAppendedIsPreferred() {
    // An unset variable reads as 0, so a plain run expects the linked-in book.
    const bool appended = qEnvironmentVariableIntValue("QAVELUND_APPENDED_BOOK") == 1;
    QCOMPARE(ownPackage().appended, appended);
    const QByteArrayView menu = lookupBlob("jpg", "image2");
    const auto linked = std::find_if(packageEntries, packageEntries + packageEntryCount,
                                     [](const PackageEntry &e) { return qstrcmp(e.name, "IMAGE2") == 0; });
    // Has to come before linked is dereferenced below, as find_if returns the end pointer when
    // there is no match.
    QVERIFY(linked != packageEntries + packageEntryCount);
    // Addresses are compared, not bytes: both books may hold the same picture, and only the
    // address tells which copy was served.
    QCOMPARE(menu.data() == linked->data, !appended);
    QCOMPARE(lookupBlob("jpg", "image2@2x").size() > menu.size(), true);
}

// The program knows which book it carries, and so which store is its own: the built-in book's,
// or the made one's under its title and author, its edition the package's checksum.
void TestPackage::theBookKnowsItself() {
    const BookIdentity book = ownBookIdentity();
    QCOMPARE(book.builtIn, !ownPackage().appended);
    QCOMPARE(book.title, ownPackage().appended ? QStringLiteral("دفتر الساحل") : QString());
    QCOMPARE(book.author, ownPackage().appended ? QStringLiteral("سلمى الرملي") : QString());
    QCOMPARE(book.edition.isEmpty(), !ownPackage().appended);
    // The edition is the checksum in hexadecimal, so an edition of "ff" would belong to checksum
    // 255.
    QCOMPARE(book.edition.toUInt(nullptr, 16), ownPackage().checksum);
    // Holds in both directions: the built-in book must use this file name and a made book must
    // not.
    QCOMPARE(QFileInfo(ReaderStore::fileOf(book)).fileName() == "qavelund.json",
             !ownPackage().appended);
}

void TestPackage::lookup_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("lower case") << "rtf"
                                << "trial12" << true;
    QTest::newRow("mixed case") << "Rtf"
                                << "Trial12" << true;
    QTest::newRow("upper case") << "RTF"
                                << "TRIAL12" << true;
    QTest::newRow("chapter 0") << "rtf"
                               << "trial0" << false;
    QTest::newRow("chapter 13") << "rtf"
                                << "trial13" << false;
    // Names are matched as text and not by number, so 01 is not 1.
    QTest::newRow("leading zero") << "rtf"
                                  << "trial01" << false;
    // The name exists, but under RTF; kind and name must both match.
    QTest::newRow("other kind") << "txt"
                                << "trial1" << false;
    QTest::newRow("prefix only") << "rtf"
                                 << "trial" << false;
    // The dotted capital I (U+0130) must not be folded to a plain i: only ASCII letters may differ
    // in case.
    QTest::newRow("not ASCII case") << "rtf" << QString::fromUtf8("TRİAL1") << false;
}

void TestPackage::lookup() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, found);
    QByteArrayView blob;
    // The message repeats the name as the caller spelt it, for example "Resource trial13 not
    // found".
    QCOMPARE(raised([&] { blob = lookupBlob(kind, name); }),
             found ? nothingRaised : QStringLiteral("Resource %1 not found").arg(name));
    // When the lookup raises, the assignment never happens and the view stays empty.
    QCOMPARE(blob.size() > 0, found);
}

void TestPackage::holdsTheBook() {
    QStringList names;
    for (const PackageEntry &e : ownPackage().blobs) {
        QCOMPARE(QByteArray(e.kind), QByteArray(e.kind).toUpper());
        QCOMPARE(QByteArray(e.name), QByteArray(e.name).toUpper());
        QCOMPARE(e.language, 3073);
        names << QStringLiteral("%1/%2").arg(e.kind, e.name);
    }
    QStringList expected;
    for (int n = 1; n <= 12; ++n)
        expected << QStringLiteral("RTF/TRIAL%1").arg(n);
    expected << "TXT/TEXT1"
             << "HTM/FIRST1"
             << "HTM/FIRST2"
             << "HTM/FIRST3";
    for (int n = 1; n <= 5; ++n)
        expected << QStringLiteral("JPG/IMAGE%1").arg(n);
    if (ownPackage().appended)
        expected << "TXT/BOOK"; // the made book's own name
    // Sorting both lists makes the order in the package irrelevant, and comparing them whole
    // catches an extra or doubled entry as well as a lacking one. That is 21 names for the
    // built-in book and 22 for a made one.
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
    // The view lies over the executable's own bytes: no copy is made.
    const QByteArrayView first = lookupBlob("jpg", "image1");
    // Another spelling of the name must lead to the same address.
    QCOMPARE(first.data(), lookupBlob("JPG", "IMAGE1").data());
}

void TestPackage::tableOfContents() {
    const QByteArrayView toc = lookupBlob("txt", "text1");
    QVERIFY(toc.size() > 2);
    QVERIFY(!toc.endsWith("\r\n"));
    QVERIFY(!toc.endsWith("\n"));
    QCOMPARE(toc.toByteArray().count("\r\n"), 11);
    // Together with the line above, this shows that no line feed stands without its carriage
    // return. Eleven breaks and none at the end make twelve titles.
    QCOMPARE(toc.toByteArray().count('\n'), 11);
    QVERIFY(!toc.contains('\t') && !toc.contains('\0'));
    for (const QByteArray &line : toc.toByteArray().split('\n')) {
        // Splitting at the line feed leaves a carriage return on each line but the last.
        const QByteArray title = line.endsWith('\r') ? line.chopped(1) : line;
        QVERIFY2(title.size() >= 5 && title.size() <= 59, title.constData());
        QCOMPARE(title.trimmed(), title);
    }
}

void TestPackage::chaptersAreWholeZlibStreams() {
    int withHeader = 0, withFooter = 0, withSymbol = 0;
    for (int n = 1; n <= 12; ++n) {
        const QByteArrayView packed = lookupBlob(blob::chapterKind, blob::chapterName(n));
        // 0x78 0xDA is the zlib header for a 32 KB window and the strongest compression; as 0x78DA
        // it is 30938, or 31 times 998, which satisfies the header check.
        QCOMPARE(quint8(packed[0]), quint8(0x78));
        QCOMPARE(quint8(packed[1]), quint8(0xDA));
        // The stream ends, its Adler-32 checked, exactly where the blob ends.
        const QByteArray rtf = inflateWhole(packed);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        for (const char *word : {"\\ansi", "\\ansicpg1256", "\\rtlsect", "\\rtlpar",
                                 "\\fcharset178", "\\paperw11906", "{\\stylesheet", "{\\info"})
            QVERIFY2(rtf.contains(word), word);
        QVERIFY(!rtf.contains("\\pict") && !rtf.contains("\\object"));
        // RTF can spell characters beyond ASCII as escapes, so the Arabic text needs no byte above
        // 0x7F.
        for (const char c : rtf)
            QVERIFY2(quint8(c) < 0x80, "a chapter is not 7-bit clean");
        // contains() adds 0 or 1, so these three count chapters and not occurrences.
        withHeader += rtf.contains("{\\header");
        withFooter += rtf.contains("{\\footer");
        withSymbol += rtf.contains("SYMBOL ");
    }
    QCOMPARE(withHeader, 1);
    QCOMPARE(withFooter, 1);
    QVERIFY(withSymbol >= 3);
}

void TestPackage::backgroundsHaveTheirWindowSizes() {
    const QSize sizes[] = {{550, 315}, {640, 480}, {640, 250}, {800, 600}, {800, 600}};
    for (int n = 1; n <= 5; ++n) {
        // QBuffer works on this array without copying it, so it has to stay alive as long as the
        // reader.
        QByteArray bytes = lookupBlob("jpg", QStringLiteral("image%1").arg(n)).toByteArray();
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "jpeg");
        QCOMPARE(reader.size(), sizes[n - 1]);
        // FF D9 is the JPEG end marker. The size above comes from the header alone and would not
        // show that a picture is cut short.
        QVERIFY(bytes.endsWith("\xFF\xD9"));
    }
}

void TestPackage::readsAsABook() {
    qsizetype total = 0;
    QSet<QString> paragraphs;
    int withLatin = 0, withTashkil = 0;
    QList<int> holding; // the chapters that hold the word the journeys find and search for
    for (int n = 1; n <= 12; ++n) {
        const QString text = chapterText(n);
        const QStringList words = arabicWords(text);
        QVERIFY2(words.size() >= 600,
                 qPrintable(QStringLiteral("chapter %1: %2 words").arg(n).arg(words.size())));
        const QSet<QString> distinct(words.begin(), words.end());
        // At least 35 in 100 words must be distinct, kept in whole numbers: 600 words need 210, as
        // 210 * 100 equals 600 * 35.
        QVERIFY2(distinct.size() * 100 >= words.size() * 35,
                 qPrintable(QStringLiteral("chapter %1: a poor vocabulary").arg(n)));
        total += words.size();
        for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
            // Short lines such as headings may recur. Longer ones must be unique in the whole
            // book, because the set outlives the chapter loop.
            if (paragraph.size() < 60)
                continue;
            QVERIFY2(!paragraphs.contains(paragraph),
                     qPrintable(QStringLiteral("chapter %1 repeats a paragraph").arg(n)));
            paragraphs.insert(paragraph);
        }
        withLatin += text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}")));
        withTashkil += std::any_of(text.begin(), text.end(), isTashkil);
        if (occurrences(text, QStringLiteral("المطر")) > 0)
            holding << n;
        if (n == 4) // the journeys' reader walks its find through chapter 4 in under 20 finds
            QVERIFY(occurrences(text, QStringLiteral("المطر")) < 20);
    }
    // Stricter than the floor for single chapters, which adds up to only 12 * 600 = 7200 words.
    QVERIFY(total >= 12000);
    QVERIFY(withLatin >= 3);
    QVERIFY(withTashkil >= 6);
    // The list is exact, so adding the word to another chapter, or taking it out of one of these,
    // fails here.
    QCOMPARE(holding, (QList<int>{2, 4, 6, 7, 10})); // the first search hit opens chapter 2
}

void TestPackage::titles() {
    // decode() returns a pending result and not a string; the explicit conversion gives a QString
    // that can be split.
    const QStringList titles = QStringDecoder("windows-1256")
                                   .decode(lookupBlob("txt", "text1"))
                                   .
                                   operator QString()
                                   .split(QStringLiteral("\r\n"));
    QCOMPARE(titles.size(), 12);
    int commas = 0;
    for (const QString &title : titles) {
        // Only letters, spaces, colons and the Arabic comma may occur, so a title with tashkil,
        // digits or Latin letters fails.
        for (QChar c : title)
            QVERIFY2(isArabicLetter(c) || c == u' ' || c == u':' || c == u'\u060C',
                     qPrintable(title));
        commas += int(title.count(u'\u060C'));
        // The position in the list gives the chapter: index 3 is checked against chapter 4.
        // indexOf finds the first equal title, so a repeated one would be held against the earlier
        // chapter.
        QVERIFY2(chapterText(titles.indexOf(title) + 1).startsWith(title), qPrintable(title));
    }
    QCOMPARE(commas, 1);
}

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
