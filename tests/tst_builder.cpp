// SPDX-License-Identifier: MIT
// The content builder run on small books: what it writes, and what it refuses.

#include "support/inflate.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>

namespace {

// The path is joined from string literals at compile time and points into the source tree, so the
// tests that alter a book copy it to a temporary directory first.
const QString fixture = QStringLiteral(QAVELUND_SOURCE_DIR "/tests/fixtures/book");

// The order matters to the builder and to refuses(): the five pictures at 1x come first, then the
// same five at 2x. Picture n is at index n - 1 and its double at 5 + n - 1, so picture 3 is at 2
// and 7.
QStringList backgrounds() {
    QStringList files;
    for (const char *name : {"image%1.jpg", "image%1@2x.jpg"}) {
        for (int i = 1; i <= 5; ++i)
            files << QStringLiteral(QAVELUND_BINARY_DIR "/backgrounds/%1").arg(name).arg(i);
    }
    return files;
}

// Recurses into directories and makes each target directory before filling it. QFile::copy does
// not overwrite, so the target should be a fresh directory.
void copyTree(const QString &from, const QString &to) {
    QDir().mkpath(to);
    for (const QFileInfo &entry :
         QDir(from).entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries)) {
        if (entry.isDir())
            copyTree(entry.filePath(), to + '/' + entry.fileName());
        else
            QFile::copy(entry.filePath(), to + '/' + entry.fileName());
    }
}

// Replaces the whole file, with the bytes exactly as given. The file closes on return, so the
// builder, started later, reads the complete content.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// An exitCode of -1 stands for a run that did not finish. It matches neither the 0 nor the 1 the
// tests expect, so it cannot pass for success or for a refusal.
struct PackRun {
    int exitCode;
    QString stderrText;
};

// The builder on a book, writing the package to out.
PackRun runPack(const QString &book, const QString &out, const QStringList &pictures) {
    QProcess pack;
    pack.start(PACK, QStringList{"--book", book, "--out", out} + pictures);
    // The wait also fails when the program could not be started. After a timeout, the QProcess
    // destructor kills a builder that is still running.
    if (!pack.waitForFinished(60000))
        return {-1, QStringLiteral("the builder did not finish")};
    return {pack.exitCode(), QString::fromUtf8(pack.readAllStandardError())};
}

} // namespace

class TestBuilder : public QObject {
    Q_OBJECT
private slots:
    void writesTheChapters();
    void takesLinksThatLeadSomewhere();
    void refuses_data();
    void refuses();
};

// Reads chapter files already on disk in the fixture's output directory and does not run the
// builder itself.
void TestBuilder::writesTheChapters() {
    const QString dir = QStringLiteral(FIXTURE_BLOBS);
    QFile blob(dir + "/trial1.rtf");
    QVERIFY(blob.open(QIODevice::ReadOnly));
    const QByteArray packed = blob.readAll();
    // These two bytes are the zlib header that goes with the highest compression level.
    QCOMPARE(packed.left(2), QByteArray("\x78\xDA"));
    const QByteArray rtf = inflateWhole(packed);
    QVERIFY(rtf.startsWith("{\\rtf1"));
    // The header, footer and field have to be present in the RTF for their absence from the plain
    // text below to mean anything. The last but one piece is the Arabic article, alef and lam, as
    // Windows-1256 escapes.
    for (const char *piece :
         {"\\ansicpg1256", "\\fcharset178", "{\\header", "{\\footer", "{\\field{\\*\\fldinst",
          "SYMBOL 167 \\\\f", "{\\fldrslt", "Stella Maris", "\\'c7\\'e1", "{\\info{\\title"})
        QVERIFY2(rtf.contains(piece), piece);
    // The expected reading: heading, paragraphs and the symbol; no header, footer or markup.
    QFile text(dir + "/trial1.text");
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(text.readAll()).split('\n');
    // A line break at the end of the text would make split() return a fifth, empty line.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QString::fromUtf8("الفصل الأول: البحر"));
    QVERIFY(lines.at(1).contains(QString::fromUtf8("صوت الموج وهو يلامس الحصى")));
    QVERIFY(lines.at(3).endsWith(QString::fromUtf8("§ 3.")));
    QFile toc(dir + "/text1.txt");
    QVERIFY(toc.open(QIODevice::ReadOnly));
    const QByteArray tocBytes = toc.readAll();
    // Two separators and no line break at the end make three titles: a final break would read as
    // one more, empty title.
    QCOMPARE(tocBytes.count("\r\n"), 2);
    QVERIFY(!tocBytes.endsWith('\n'));
    QFile page(dir + "/first1.htm");
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray pageBytes = page.readAll();
    // Equal counts mean that no line feed stands without its carriage return.
    QCOMPARE(pageBytes.count("\r\n"), pageBytes.count('\n'));
    QVERIFY(pageBytes.contains("\xd5\xdd\xcd\xc9")); // "صفحة" in Windows-1256
}

// Outside addresses, the program's table of contents and places in the page itself.
void TestBuilder::takesLinksThatLeadSomewhere() {
    QTemporaryDir work;
    const QString book = work.filePath("book");
    copyTree(fixture, book);
    // Both "#top" and "2.htm#end" stay within this page, the second by naming the page's own file.
    // The last href is local too, but sits in a link element, not an anchor, and must not be
    // refused.
    writeFile(book + "/pages/2.htm",
              "<a href=\"https://www.morvani.example/a?b=c\">x</a> <a href='mailto:a@b.example'>y</a>"
              " <a href=qavelund:contents>z</a> <a href=\"#top\">t</a> <a href=\"2.htm#end\">e</a>"
              " <a name=top>n</a> <link rel=File-List href=\"./2.files/filelist.xml\">");
    const QString out = work.filePath("package_data.cpp");
    const PackRun run = runPack(book, out, backgrounds());
    QVERIFY2(run.exitCode == 0, qPrintable(run.stderrText));
    QVERIFY(QFile::exists(out));
}

void TestBuilder::refuses_data() {
    // The fault is either a keyword that refuses() turns into one change to the book or pictures,
    // or "page2:" followed by the new content of pages/2.htm. The message need only be a part of
    // the error output, so some rows give just its beginning.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("a star in a chapter") << "chapter-char"
                                         << "chapters/02.txt:3: character U+2605 cannot be encoded";
    QTest::newRow("an emoji in a page") << "page-char"
                                        << "pages/2.htm:1: character U+1F30A cannot be encoded";
    QTest::newRow("a missing chapter") << "missing"
                                       << "chapters: chapter 2 is missing (02.txt, 02.rtf, 02.md, 02.odt, 02.docx or 02.doc)";
    QTest::newRow("an extra chapter")
        << "extra"
        << "chapters/04.txt: extra chapter 4, the table of contents lists 3";
    QTest::newRow("a title too many") << "long-toc"
                                      << "chapters: chapter 4 is missing (04.txt, 04.rtf, 04.md, 04.odt, 04.docx or 04.doc)";
    QTest::newRow("a title too few")
        << "short-toc"
        << "chapters/03.txt: extra chapter 3, the table of contents lists 2";
    QTest::newRow("an empty last title") << "empty-last-title"
                                         << "toc.txt:3: the last title is empty";
    // The second place is given the first picture's file, so the error names image1.jpg but asks
    // for the size of the second window.
    QTest::newRow("a picture of the wrong size")
        << "picture"
        << "image1.jpg: the picture is 550 x 315, its window needs 640 x 480";
    // The third picture at 1x is put at index 7, where its double belongs: 640 x 250 against twice
    // that, 1280 x 500.
    QTest::newRow("a picture at 1x where 2x belongs")
        << "picture-2x"
        << "image3.jpg: the picture is 640 x 250, its window needs 1280 x 500";
    QTest::newRow("the pictures at 2x left out")
        << "no-2x"
        << "10 backgrounds are needed (each picture, then each at twice the size), 5 given";
    QTest::newRow("unbalanced emphasis") << "markup"
                                         << "chapters/03.txt:3: unbalanced emphasis";
    // A page shows alone: a link to another file, even another page, would blank the view.
    QTest::newRow("a dead local link")
        << "page2:<p>\n<a href=\"contents.htm\">فهرس</a></p>"
        << "pages/2.htm:2: the link contents.htm leads to no page of the book";
    QTest::newRow("a link to another page")
        << "page2:<p><a class=x href='1.htm#top'>عن الكتاب</a></p>"
        << "pages/2.htm:1: the link 1.htm#top leads to no page of the book";
    // Capitals in the tag and attribute, and a value without quotes, must not hide a link from the
    // check.
    QTest::newRow("an unquoted link") << "page2:<A HREF=sub/3.htm>ن</A>"
                                      << "pages/2.htm:1: the link sub/3.htm leads to no page";
    // The scheme alone is not enough: qavelund:contents is accepted in
    // takesLinksThatLeadSomewhere(), this place is not.
    QTest::newRow("a place the program does not have")
        << "page2:<a href=\"qavelund:settings\">ن</a>"
        << "pages/2.htm:1: the link qavelund:settings leads to no page of the book";
    QTest::newRow("a file link") << "page2:<a href=\"file:///etc/passwd\">ن</a>"
                                 << "pages/2.htm:1: the link file:///etc/passwd leads to no page";
}

// Each row starts from a fresh copy of the book and the full list of pictures, so the faults never
// add up.
void TestBuilder::refuses() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QTemporaryDir work;
    const QString book = work.filePath("book");
    copyTree(fixture, book);
    QStringList pictures = backgrounds();
    // A keyword that matches no branch leaves the book as it was, so a new row needs its branch
    // here. The "page2:" prefix is six characters long, which is what mid(6) cuts off.
    if (fault == "chapter-char")
        writeFile(book + "/chapters/02.txt", QString::fromUtf8("# عنوان\n\nنجمة ★ هنا\n").toUtf8());
    else if (fault == "page-char")
        writeFile(book + "/pages/2.htm", QString::fromUtf8("<p>موج 🌊</p>\n").toUtf8());
    else if (fault == "missing")
        QFile::remove(book + "/chapters/02.txt");
    else if (fault == "extra")
        QFile::copy(book + "/chapters/03.txt", book + "/chapters/04.txt");
    else if (fault == "long-toc")
        writeFile(book + "/toc.txt", QString::fromUtf8("أ ب ج د\nهـ و ز\nح ط ي\nك ل م\n").toUtf8());
    else if (fault == "short-toc")
        writeFile(book + "/toc.txt", QString::fromUtf8("أ ب ج د\nهـ و ز\n").toUtf8());
    else if (fault == "empty-last-title") // read back, it would list only two chapters
        writeFile(book + "/toc.txt", QString::fromUtf8("أ ب ج د\nهـ و ز\n\n").toUtf8());
    else if (fault.startsWith("page2:"))
        writeFile(book + "/pages/2.htm", fault.mid(6).toUtf8());
    else if (fault == "picture")
        pictures[1] = pictures[0];
    else if (fault == "picture-2x")
        pictures[5 + 2] = pictures[2];
    else if (fault == "no-2x")
        pictures = pictures.mid(0, 5);
    else if (fault == "markup")
        writeFile(book + "/chapters/03.txt",
                  QString::fromUtf8("# عنوان\n\nكلمة **بارزة\n").toUtf8());

    const QString out = work.filePath("package_data.cpp");
    const PackRun run = runPack(book, out, pictures);
    // Exactly 1 is required, so a builder that hangs, reported as -1, does not count as having
    // refused the book.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.stderrText.contains(message), qPrintable(run.stderrText));
    QVERIFY(!QFile::exists(out)); // a broken package is never written
}

// No test here needs a window or a display, so a core application is enough to run them.
QTEST_GUILESS_MAIN(TestBuilder)
#include "tst_builder.moc"
