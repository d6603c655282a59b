// SPDX-License-Identifier: MIT
// qavelund-make: a book directory made into a copy of the program with the book appended, each
// kind of fault refused with nothing written, and the appended book read back by the program,
// which ends on a damaged one.

#include "content/appendedformat.h"
#include "content/ownpackage.h"
#include "reader/bookidentity.h"
#include "support/inflate.h"
#include "support/raised.h"
#include "support/scratch.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

class TestMake : public QObject {
    Q_OBJECT
private slots:
    void makesTheFixtureBook();
    void aTableOfContentsInWindows1256();
    void theAuthorsOwnPicture();
    void refusesAFaultyBook_data();
    void refusesAFaultyBook();
    void aMadeProgramCopiesOnlyThePlainProgram();
    void aDamagedBookEndsTheProgram_data();
    void aDamagedBookEndsTheProgram();
    void anUndamagedBookIsRead();
};

namespace {

const QString fixture = QStringLiteral(QAVELUND_SOURCE_DIR "/tests/fixtures/makebook");
const QString program = QStringLiteral(QAVELUND_BINARY_DIR "/qavelund");

struct Made {
    int exitCode = -1;
    QString error;
};

Made make(const QString &book, const QString &out, const QStringList &more = {}) {
    const support::Scratch runtime(support::Scratch::childProcess);
    QProcess maker;
    maker.setProcessEnvironment(runtime.environment());
    maker.start(QStringLiteral(QAVELUND_BINARY_DIR "/qavelund-make"),
                QStringList{book, QStringLiteral("-o"), out} + more);
    if (!maker.waitForFinished(60000))
        return {};
    return {maker.exitCode(), QString::fromUtf8(maker.readAllStandardError())};
}

// The made program started where there is no display, so that it ends after reading its book.
Made runWithoutDisplay(const QString &file, const support::Scratch &runtime) {
    QProcess made;
    QProcessEnvironment env = runtime.environment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    made.setProcessEnvironment(env);
    made.start(file, {});
    if (!made.waitForFinished(30000))
        return {};
    return {made.exitCode(), QString::fromUtf8(made.readAllStandardError())};
}

// A copy of the fixture book to change.
void copyBook(const QString &from, const QString &to) {
    QDir().mkpath(to);
    for (const QString &entry : QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString source = from + u'/' + entry;
        if (QFileInfo(source).isDir())
            copyBook(source, to + u'/' + entry);
        else
            QFile::copy(source, to + u'/' + entry);
    }
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArrayView blobOf(const FilePackage &package, const char *kind, const char *name) {
    for (const auto *table : {&package.blobs, &package.pictures2x}) {
        for (const PackageEntry &e : *table) {
            if (qstrcmp(e.kind, kind) == 0 && qstrcmp(e.name, name) == 0)
                return {e.data, e.size};
        }
    }
    return {};
}

QSize pictureSize(QByteArrayView jpeg) {
    QByteArray bytes = jpeg.toByteArray();
    QBuffer buffer(&bytes);
    return QImageReader(&buffer, "jpeg").size();
}

} // namespace

void TestMake::makesTheFixtureBook() {
    QTemporaryDir dir;
    const QString out = dir.filePath("book");
    const Made made = make(fixture, out);
    QCOMPARE(made.error, QString());
    QCOMPARE(made.exitCode, 0);
    QCOMPARE(QFileInfo(out).permissions() & 0x7777,
             QFileDevice::Permissions(0x7755)); // rwxr-xr-x, for owner and user alike
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"book"});
    const QByteArray plain = readAll(program);
    QVERIFY(readAll(out).startsWith(plain));

    const std::unique_ptr<FilePackage> package = readFilePackage(out);
    QVERIFY(package->appended);
    QStringList names;
    for (const PackageEntry &e : package->blobs) {
        QCOMPARE(e.language, 3073);
        names << QStringLiteral("%1/%2").arg(e.kind, e.name);
    }
    QCOMPARE(names, (QStringList{"RTF/TRIAL1", "RTF/TRIAL2", "RTF/TRIAL3", "TXT/TEXT1",
                                 "HTM/FIRST1", "HTM/FIRST2", "HTM/FIRST3", "JPG/IMAGE1",
                                 "JPG/IMAGE2", "JPG/IMAGE3", "JPG/IMAGE4", "JPG/IMAGE5",
                                 "TXT/BOOK"}));
    QCOMPARE(package->pictures2x.size(), 5u);
    // Every chapter a whole zlib stream of maximum compression; the light markup written as
    // RTF, the RTF chapter carried as the author's word processor wrote it.
    for (int n = 1; n <= 3; ++n) {
        const QByteArray name = "TRIAL" + QByteArray::number(n);
        const QByteArrayView packed = blobOf(*package, "RTF", name.constData());
        QCOMPARE(quint8(packed[0]), quint8(0x78));
        QCOMPARE(quint8(packed[1]), quint8(0xDA));
        const QByteArray rtf = inflateWhole(packed);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        if (n == 3)
            QCOMPARE(rtf, readAll(fixture + "/chapters/03.rtf"));
        else
            QVERIFY(rtf.contains("\\ansicpg1256") && rtf.contains("\\rtlpar"));
    }
    // The book's own name from book.ini, and its edition, the package's checksum.
    const BookIdentity identity = identityOf(*package);
    QVERIFY(!identity.builtIn);
    QCOMPARE(identity.title, QStringLiteral("دفتر الساحل"));
    QCOMPARE(identity.author, QStringLiteral("سلمى الرملي"));
    QCOMPARE(identity.edition, QStringLiteral("%1").arg(package->checksum, 8, 16, QChar(u'0')));
    const QByteArray all = readAll(out);
    QCOMPARE(package->checksum,
             appended::readTrailer(reinterpret_cast<const uchar *>(all.constData()) + all.size() -
                                   appended::trailerSize)
                 .checksum);
    const QByteArrayView toc = blobOf(*package, "TXT", "TEXT1");
    QCOMPARE(QStringDecoder("windows-1256").decode(toc).operator QString(),
             QString::fromUtf8(readAll(fixture + "/toc.txt")).trimmed().replace("\n", "\r\n"));
    QVERIFY(blobOf(*package, "HTM", "FIRST1").toByteArray().contains("\r\n"));
    const QSize sizes[] = {{550, 315}, {640, 480}, {640, 250}, {800, 600}, {800, 600}};
    for (int n = 1; n <= 5; ++n) {
        const QByteArray name = "IMAGE" + QByteArray::number(n);
        QCOMPARE(pictureSize(blobOf(*package, "JPG", name.constData())), sizes[n - 1]);
        QCOMPARE(pictureSize(blobOf(*package, "JPG", name + "@2X")), sizes[n - 1] * 2);
    }
    // The menu's picture carries this book's title, not the program's own.
    const std::unique_ptr<FilePackage> own = readFilePackage(program);
    QVERIFY(!own->appended);
    QVERIFY(blobOf(*own, "JPG", "IMAGE2") != blobOf(*package, "JPG", "IMAGE2"));
}

void TestMake::aTableOfContentsInWindows1256() {
    QTemporaryDir dir;
    copyBook(fixture, dir.filePath("src"));
    const QString titles = QString::fromUtf8(readAll(fixture + "/toc.txt"));
    writeFile(dir.filePath("src/toc.txt"), QStringEncoder("windows-1256").encode(titles));
    QCOMPARE(make(dir.filePath("src"), dir.filePath("book")).exitCode, 0);
    const QByteArrayView toc = blobOf(*readFilePackage(dir.filePath("book")), "TXT", "TEXT1");
    QCOMPARE(QStringDecoder("windows-1256").decode(toc).operator QString(),
             titles.trimmed().replace("\n", "\r\n"));
}

void TestMake::theAuthorsOwnPicture() {
    QTemporaryDir dir;
    copyBook(fixture, dir.filePath("src"));
    const std::unique_ptr<FilePackage> own = readFilePackage(program);
    const QByteArray picture = blobOf(*own, "JPG", "IMAGE3").toByteArray();
    QDir().mkpath(dir.filePath("src/pictures"));
    writeFile(dir.filePath("src/pictures/image3.jpg"), picture);
    QCOMPARE(make(dir.filePath("src"), dir.filePath("book")).exitCode, 0);
    const std::unique_ptr<FilePackage> made = readFilePackage(dir.filePath("book"));
    QCOMPARE(blobOf(*made, "JPG", "IMAGE3").toByteArray(), picture);
    QVERIFY(blobOf(*made, "JPG", "IMAGE3@2X").toByteArray() !=
            blobOf(*own, "JPG", "IMAGE3@2X").toByteArray());
}

void TestMake::refusesAFaultyBook_data() {
    QTest::addColumn<QString>("file");    // the file of the book changed (removed when empty)
    QTest::addColumn<QByteArray>("bytes"); // its new contents
    QTest::addColumn<QString>("fault");   // the message after the file's path
    QTest::newRow("no book.ini") << "book.ini" << QByteArray() << ": cannot be read";
    QTest::newRow("no author") << "book.ini" << QByteArray("title = كتاب\n")
                               << ": the book's author is missing";
    QTest::newRow("a stray key") << "book.ini" << QByteArray("title = كتاب\nname = x\n")
                                 << ":2: not a line";
    QTest::newRow("markup") << "chapters/02.txt" << QByteArray("# عنوان\n\nنص **بلا نهاية\n")
                            << ":3:";
    QTest::newRow("not RTF") << "chapters/03.rtf" << QByteArray("نص عادي")
                             << ": not an RTF document";
    QTest::newRow("RTF without text")
        << "chapters/03.rtf" << QByteArray("{\\rtf1\\ansi{\\*\\generator x;}\\par }")
        << ": the chapter holds no text";
    QTest::newRow("a missing chapter") << "chapters/02.txt" << QByteArray() << "";
    QTest::newRow("a dead local link")
        << "pages/2.htm" << QByteArray("<html><body><a href=\"notes.htm\">x</a></body></html>")
        << ":1: the link notes.htm leads to no page of the book";
    QTest::newRow("a missing page") << "pages/3.htm" << QByteArray() << ": cannot be read";
    QTest::newRow("a picture of the wrong size")
        << "pictures/image1.jpg" << QByteArray("the menu's") << "";
}

void TestMake::refusesAFaultyBook() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    const QString book = dir.filePath("src");
    copyBook(fixture, book);
    const QString changed = book + u'/' + file;
    if (bytes == "the menu's") { // a picture, but of the menu's size
        QDir().mkpath(book + "/pictures");
        bytes = blobOf(*readFilePackage(program), "JPG", "IMAGE2").toByteArray();
        fault = ": the picture is 640 x 480, its window needs 550 x 315";
    }
    if (bytes.isEmpty())
        QVERIFY(QFile::remove(changed));
    else
        writeFile(changed, bytes);
    QDir().mkpath(dir.filePath("out"));
    const Made made = make(book, dir.filePath("out/book"));
    QCOMPARE(made.exitCode, 1);
    QVERIFY2(made.error.startsWith("qavelund-make: " + changed + fault) ||
                 (file == "chapters/02.txt" && made.error.contains(changed)),
             qPrintable(made.error));
    QCOMPARE(made.error.count(u'\n'), 1);
    QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void TestMake::aMadeProgramCopiesOnlyThePlainProgram() {
    QTemporaryDir dir;
    QCOMPARE(make(fixture, dir.filePath("first")).exitCode, 0);
    // Made again from a made program, the earlier book gives way to the new one.
    QCOMPARE(make(fixture, dir.filePath("second"), {"--program", dir.filePath("first")}).exitCode,
             0);
    QCOMPARE(readAll(dir.filePath("second")), readAll(dir.filePath("first")));
}

// Each field of the trailer (counted from the file's end), a byte of the index and a byte of
// a blob.
void TestMake::aDamagedBookEndsTheProgram_data() {
    QTest::addColumn<qint64>("fromEnd");
    QTest::addColumn<QString>("fault");
    QTest::newRow("first mark") << qint64(40) << "the trailer's mark is broken";
    QTest::newRow("offset") << qint64(32) << "the trailer's offset and length do not fit the file";
    QTest::newRow("length") << qint64(24) << "the trailer's offset and length do not fit the file";
    QTest::newRow("version") << qint64(16) << "format version";
    QTest::newRow("checksum") << qint64(12) << "the checksum does not match";
    QTest::newRow("last mark") << qint64(1) << "the trailer's mark is broken";
    QTest::newRow("a blob's byte") << qint64(5000) << "the checksum does not match";
    QTest::newRow("the index") << qint64(-1) << "the checksum does not match";
}

void TestMake::aDamagedBookEndsTheProgram() {
    QFETCH(qint64, fromEnd);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    const QString out = dir.filePath("book");
    QCOMPARE(make(fixture, out).exitCode, 0);
    QByteArray bytes = readAll(out);
    const qint64 at = fromEnd < 0 ? readAll(program).size() + 10 : bytes.size() - fromEnd;
    bytes[at] = char(bytes[at] ^ 0x5A);
    writeFile(out, bytes);
    QCOMPARE(raised([&] { readFilePackage(out); }).contains(fault), true);

    const support::Scratch runtime(support::Scratch::childProcess);
    const Made run = runWithoutDisplay(out, runtime);
    QCOMPARE(run.exitCode, 1);
    const QString &error = run.error;
    QVERIFY2(error.startsWith("Qavelund: " + out + ": the book appended to the program is "
                              "damaged: " + fault),
             qPrintable(error));
    QCOMPARE(error.count(u'\n'), 1);
    QVERIFY(!QFileInfo::exists(runtime.dir())); // nothing staged
}

void TestMake::anUndamagedBookIsRead() {
    QTemporaryDir dir;
    const QString out = dir.filePath("book");
    QCOMPARE(make(fixture, out).exitCode, 0);
    const support::Scratch runtime(support::Scratch::childProcess);
    // Past the book, the program stops only at the missing display.
    QVERIFY(runWithoutDisplay(out, runtime).error.contains("no display"));
}

QTEST_MAIN(TestMake)
#include "tst_make.moc"
