// SPDX-License-Identifier: MIT
// qavelund-make: a book directory made into a copy of the program with the book appended, each
// kind of fault refused with nothing written, and the appended book read back by the program,
// which ends on a damaged one.

#include "content/appendedformat.h"
#include "content/ownpackage.h"
#include "richtext/loading.h"
#include "richtext/plaintext.h"
#include "reader/bookidentity.h"
#include "support/inflate.h"
#include "support/raised.h"
#include "support/scratch.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

class TestMake : public QObject {
    Q_OBJECT
private slots:
    void makesTheFixtureBook();
    void aTableOfContentsInWindows1256();
    void aMarkdownChapter();
    void takesAByteOrderMark_data();
    void takesAByteOrderMark();
    void refusesAMarkdownChapter_data();
    void refusesAMarkdownChapter();
    void aWordProcessorsChapter_data();
    void aWordProcessorsChapter();
    void theAuthorsOwnPicture();
    void passesOverAnEditorsHiddenFiles();
    void refusesAFaultyBook_data();
    void refusesAFaultyBook();
    void speaksTheAuthorsLanguage_data();
    void speaksTheAuthorsLanguage();
    void warnsButMakesTheBook_data();
    void warnsButMakesTheBook();
    void theFirstFaultyChapterIsNamed();
    void refusesAnUnsafeFile_data();
    void refusesAnUnsafeFile();
    void replacesALinkAtTheOutput_data();
    void replacesALinkAtTheOutput();
    void aFullDiskLeavesNothing();
    void aSignalDuringTheWriteLeavesNothing_data();
    void aDebianPackage();
    void namesThePackage_data();
    void namesThePackage();
    void theBooksLicence_data();
    void theBooksLicence();
    void refusesWhatThePackageCannotTake_data();
    void refusesWhatThePackageCannotTake();
    void namesWhatThePackageLacks_data();
    void namesWhatThePackageLacks();
    void aSignalDuringTheWriteLeavesNothing();
    void eachBookItsOwnStore_data();
    void eachBookItsOwnStore();
    void aMadeProgramCopiesOnlyThePlainProgram();
    void aDamagedBookEndsTheProgram_data();
    void aDamagedBookEndsTheProgram();
    void anUndamagedBookIsRead();
};

namespace {

// Both paths are joined at compile time from macros the build defines, so the tests do not depend
// on the directory they are started from.
const QString fixture = QStringLiteral(QAVELUND_SOURCE_DIR "/tests/fixtures/makebook");
const QString program = QStringLiteral(QAVELUND_BINARY_DIR "/qavelund");

// The outcome of a child process. The initial -1 stands for a process that did not finish; it
// matches neither the 0 nor the 1 the tests expect, so a hang or a failed start shows up as a
// wrong exit code.
struct Made {
    int exitCode = -1;
    QString error;
};

const QString maker = QStringLiteral(QAVELUND_BINARY_DIR "/qavelund-make");

// The maker run as given: `command` before its own arguments (unshare, runuser) when set; `file`
// is the maker's executable, the build's unless given.
Made make(const QString &book, const QString &out, const QStringList &more = {},
          const QStringList &command = {}, const QString &file = maker) {
    const support::Scratch runtime(support::Scratch::childProcess);
    QProcess maker;
    maker.setProcessEnvironment(runtime.environment());
    const QStringList arguments = QStringList{book, QStringLiteral("-o"), out} + more;
    if (command.isEmpty())
        maker.start(file, arguments);
    else
        maker.start(command.first(), command.mid(1) + QStringList{file} + arguments);
    if (!maker.waitForFinished(60000))
        return {};
    return {maker.exitCode(), QString::fromUtf8(maker.readAllStandardError())};
}

// The made program started where there is no display, so that it ends after reading its book.
Made runWithoutDisplay(const QString &file, const support::Scratch &runtime) {
    QProcess made;
    QProcessEnvironment env = runtime.environment();
    // QT_QPA_PLATFORM goes too, since a platform chosen there, such as offscreen, would let Qt
    // start without a display and the program would go on running.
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

// A failed QVERIFY here marks the test as failed but returns only from this helper; the calling
// test goes on to its next line.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Another user, for planting files as an attacker would and for running the maker as one: the
// end-to-end suite's user, made when missing. Root only; empty otherwise.
QString anotherUser() {
    if (::geteuid() != 0)
        return {};
    const QString user = QStringLiteral("qavelund-e2e");
    if (QProcess::execute(QStringLiteral("id"), {QStringLiteral("-u"), user}) != 0)
        QProcess::execute(QStringLiteral("useradd"),
                          {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                           QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"), user});
    return QProcess::execute(QStringLiteral("id"), {QStringLiteral("-u"), user}) == 0 ? user
                                                                                    : QString();
}

// Searches the ordinary blobs first and then the double-size pictures, so one call serves both
// IMAGE1 and IMAGE1@2X. The result is a view that copies nothing, and it is empty when no entry
// has both the kind and the name.
QByteArrayView blobOf(const FilePackage &package, const char *kind, const char *name) {
    for (const auto *table : {&package.blobs, &package.pictures2x}) {
        for (const PackageEntry &e : *table) {
            if (qstrcmp(e.kind, kind) == 0 && qstrcmp(e.name, name) == 0)
                return {e.data, e.size};
        }
    }
    return {};
}

// Asks the reader for the size alone, without decoding the whole picture. Data that is not a JPEG
// gives an invalid size, which equals none of the expected ones.
QSize pictureSize(QByteArrayView jpeg) {
    QByteArray bytes = jpeg.toByteArray();
    QBuffer buffer(&bytes);
    return QImageReader(&buffer, "jpeg").size();
}

// What book.ini needs beyond the title and the author for a Debian package.
const QByteArray packageLines = "licence = CC-BY-SA-4.0\nmaintainer = Salma <salma@example.org>\n";

// The fixture book in `dir`/book with `more` lines at the end of its book.ini.
QString fixtureWith(const QString &dir, const QByteArray &more) {
    const QString book = dir + "/book";
    copyBook(fixture, book);
    writeFile(book + "/book.ini", readAll(fixture + "/book.ini") + more);
    return book;
}

// A stand-in program in `dir` for making packages quickly (a few bytes, not the program), with
// the files the build carries beside the program for a package (packaging/).
QString standInProgram(const QString &dir) {
    QDir().mkpath(dir + "/packaging");
    for (const char *carried : {"book-package", "copyright"})
        QFile::copy(QStringLiteral(QAVELUND_BINARY_DIR "/packaging/") + carried,
                    dir + "/packaging/" + carried);
    writeFile(dir + "/qavelund", "a stand-in for the program\n");
    return dir + "/qavelund";
}

// The maker run with --deb in `cwd`, and what it left there beside the book.
struct MadeDeb {
    Made made;
    QStringList left;
};

MadeDeb makeDeb(const QString &book, const QString &cwd, const QStringList &more) {
    QProcess maker;
    maker.setProcessEnvironment(support::Scratch(support::Scratch::childProcess).environment());
    maker.setWorkingDirectory(cwd);
    maker.start(::maker, QStringList{book, "--deb"} + more);
    if (!maker.waitForFinished(120000))
        return {};
    QStringList left = QDir(cwd).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.removeAll("book");
    left.removeAll("program");
    return {{maker.exitCode(), QString::fromUtf8(maker.readAllStandardError())}, left};
}

// A command's standard output, empty when it fails.
QString output(const QString &command, const QStringList &arguments) {
    QProcess process;
    process.start(command, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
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
    // The same titles in the other encoding must give the same table as the UTF-8 file does, so
    // the maker has to accept both.
    writeFile(dir.filePath("src/toc.txt"), QStringEncoder("windows-1256").encode(titles));
    QCOMPARE(make(dir.filePath("src"), dir.filePath("book")).exitCode, 0);
    const QByteArrayView toc = blobOf(*readFilePackage(dir.filePath("book")), "TXT", "TEXT1");
    QCOMPARE(QStringDecoder("windows-1256").decode(toc).operator QString(),
             titles.trimmed().replace("\n", "\r\n"));
}

// A chapter in Markdown is made into the RTF the program reads: its heading, emphasis, link,
// lists and table are there as the reader shows them, right to left.
void TestMake::takesAByteOrderMark_data() {
    QTest::addColumn<QString>("file");
    for (const char *file : {"book.ini", "toc.txt", "chapters/01.txt", "pages/1.htm"})
        QTest::newRow(file) << file;
}

// A UTF-8 file that begins with a byte-order mark, as Windows editors write one, makes the same
// book as without it: the mark is no part of the text, and the table of contents is not taken
// for Windows-1256.
void TestMake::takesAByteOrderMark() {
    QFETCH(QString, file);
    QTemporaryDir dir;
    copyBook(fixture, dir.filePath("marked"));
    const QString changed = dir.filePath("marked/") + file;
    writeFile(changed, "\xEF\xBB\xBF" + readAll(changed));
    const Made plain = make(fixture, dir.filePath("plain"));
    QCOMPARE(plain.exitCode, 0);
    const Made marked = make(dir.filePath("marked"), dir.filePath("book"));
    QCOMPARE(marked.error, QString());
    QCOMPARE(marked.exitCode, 0);
    const std::unique_ptr<FilePackage> expected = readFilePackage(dir.filePath("plain")),
                                       made = readFilePackage(dir.filePath("book"));
    QCOMPARE(made->blobs.size(), expected->blobs.size());
    for (const PackageEntry &e : expected->blobs)
        QVERIFY2(blobOf(*made, e.kind, e.name) == QByteArrayView(e.data, e.size), e.name);
}

void TestMake::refusesAMarkdownChapter_data() {
    QTest::addColumn<QByteArray>("line5"); // the chapter's fifth line, after a heading and a paragraph
    QTest::addColumn<QString>("fault");    // the message after the file's path
    QTest::newRow("a character the code page lacks")
        << QByteArray("في الصباح 😀 تعود القوارب.")
        << ":5: character U+1F600 cannot be encoded in Windows-1256";
    QTest::newRow("one in a table's cell")
        << QByteArray("| المدينة |\n|---|\n| ☃ |") << ":7: character U+2603 cannot be encoded";
    QTest::newRow("a picture")
        << QByteArray("![الميناء](harbour.png)")
        << ": the picture harbour.png cannot stand in a chapter, which is text alone";
}

// A fault in a Markdown chapter is named by the line the author wrote it on; a picture, which
// a chapter cannot carry, by its file, never as the stand-in character the reader puts for it.
void TestMake::refusesAMarkdownChapter() {
    QFETCH(QByteArray, line5);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    copyBook(fixture, dir.filePath("src"));
    QVERIFY(QFile::remove(dir.filePath("src/chapters/02.txt")));
    const QString chapter = dir.filePath("src/chapters/02.md");
    writeFile(chapter, "# الفصل الثاني\n\nنص.\n\n" + line5 + "\n");
    const Made made = make(dir.filePath("src"), dir.filePath("book"));
    QCOMPARE(made.exitCode, 1);
    QVERIFY2(made.error.startsWith("qavelund-make: " + chapter + fault), qPrintable(made.error));
    QVERIFY(!QFileInfo::exists(dir.filePath("book")));
}

void TestMake::aMarkdownChapter() {
    QTemporaryDir dir;
    copyBook(fixture, dir.filePath("src"));
    QVERIFY(QFile::remove(dir.filePath("src/chapters/02.txt")));
    writeFile(dir.filePath("src/chapters/02.md"),
              "# الفصل الثاني: الشراع\n\n"
              "في الصباح **تعود القوارب** إلى *الميناء*، و[موقع الناشر](https://example.org).\n\n"
              "- السمك\n- الملح\n\n1. أولا\n2. ثانيا\n\n"
              "| المدينة | الميناء |\n|---|---|\n| قافلوند | الشمالي |\n");
    const Made made = make(dir.filePath("src"), dir.filePath("book"));
    QCOMPARE(made.error, QString());
    QCOMPARE(made.exitCode, 0);
    const QByteArray rtf =
        inflateWhole(blobOf(*readFilePackage(dir.filePath("book")), "RTF", "TRIAL2"));
    QVERIFY(rtf.startsWith("{\\rtf1") && rtf.contains("\\rtlpar"));
    QVERIFY(rtf.contains("HYPERLINK \"https://example.org\""));
    const std::unique_ptr<QTextDocument> document = readDocument(rtf);
    // The text as a copy reads it: the table's cells by tabs, its rows by line breaks.
    const QStringList lines =
        plainText(*document, 0, document->characterCount() - 1).split(u'\n');
    QStringList bold, italic;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().fontWeight() >= QFont::Bold)
                bold << it.fragment().text();
            if (it.fragment().charFormat().fontItalic())
                italic << it.fragment().text();
        }
    }
    QCOMPARE(lines, (QStringList{"الفصل الثاني: الشراع",
                                 "في الصباح تعود القوارب إلى الميناء، وموقع الناشر.", "• السمك",
                                 "• الملح", "1. أولا", "2. ثانيا", "المدينة\tالميناء",
                                 "قافلوند\tالشمالي", ""}));
    QVERIFY(bold.contains("الفصل الثاني: الشراع") && bold.contains("تعود القوارب"));
    QCOMPARE(italic, QStringList{"الميناء"});
    QCOMPARE(document->begin().blockFormat().layoutDirection(), Qt::RightToLeft);
}

// A chapter in a word processor's own format is converted by LibreOffice when it is installed,
// and refused with the way out when it is not (LibreOffice left off the maker's PATH).
void TestMake::aWordProcessorsChapter_data() {
    QTest::addColumn<bool>("installed");
    QTest::newRow("LibreOffice installed") << true;
    QTest::newRow("LibreOffice missing") << false;
}

void TestMake::aWordProcessorsChapter() {
    QFETCH(bool, installed);
    const QString office = QStandardPaths::findExecutable("soffice");
    QTemporaryDir dir;
    const QString book = dir.filePath("src");
    copyBook(fixture, book);
    if (installed) {
        if (office.isEmpty())
            QSKIP("LibreOffice is not installed (libreoffice-writer-nogui)");
        // The fixture's RTF chapter saved by LibreOffice as an .odt, as an author would.
        QCOMPARE(QProcess::execute(office, {"--headless", "--norestore",
                                            "-env:UserInstallation=" +
                                                QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                                            "--convert-to", "odt", "--outdir", dir.path(),
                                            fixture + "/chapters/03.rtf"}),
                 0);
        QVERIFY(QFile::rename(dir.filePath("03.odt"), book + "/chapters/03.odt"));
    } else {
        writeFile(book + "/chapters/03.odt", "PK an .odt as a word processor saved it");
    }
    QVERIFY(QFile::remove(book + "/chapters/03.rtf"));
    QProcess maker;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    if (!installed)
        env.insert("PATH", dir.filePath("nothing"));
    maker.setProcessEnvironment(env);
    maker.start(::maker, {book, "-o", dir.filePath("book")});
    QVERIFY(maker.waitForFinished(180000));
    const QString error = QString::fromUtf8(maker.readAllStandardError());
    if (!installed) {
        QCOMPARE(maker.exitCode(), 1);
        QCOMPARE(error, "qavelund-make: " + book + "/chapters/03.odt: a word processor's file; save "
                        "the chapter as RTF in your word processor, or install libreoffice-writer\n");
        QVERIFY(!QFileInfo::exists(dir.filePath("book")));
        return;
    }
    QCOMPARE(error, QString());
    QCOMPARE(maker.exitCode(), 0);
    const QByteArray rtf =
        inflateWhole(blobOf(*readFilePackage(dir.filePath("book")), "RTF", "TRIAL3"));
    QVERIFY(rtf.startsWith("{\\rtf1"));
    QCOMPARE(readDocument(rtf)->toPlainText().simplified(),
             readDocument(readAll(fixture + "/chapters/03.rtf"))->toPlainText().simplified());
}

void TestMake::theAuthorsOwnPicture() {
    QTemporaryDir dir;
    copyBook(fixture, dir.filePath("src"));
    const std::unique_ptr<FilePackage> own = readFilePackage(program);
    // The program's own IMAGE3 serves as the author's picture because it already has the size its
    // window needs.
    const QByteArray picture = blobOf(*own, "JPG", "IMAGE3").toByteArray();
    QDir().mkpath(dir.filePath("src/pictures"));
    writeFile(dir.filePath("src/pictures/image3.jpg"), picture);
    QCOMPARE(make(dir.filePath("src"), dir.filePath("book")).exitCode, 0);
    const std::unique_ptr<FilePackage> made = readFilePackage(dir.filePath("book"));
    QCOMPARE(blobOf(*made, "JPG", "IMAGE3").toByteArray(), picture);
    // The author gave only the single-size picture, so the double-size one must not be the
    // program's own, left in place.
    QVERIFY(blobOf(*made, "JPG", "IMAGE3@2X").toByteArray() !=
            blobOf(*own, "JPG", "IMAGE3@2X").toByteArray());
}

// An author makes the book with a chapter open in LibreOffice or vim: their hidden files beside
// it are no chapters, the book is made as without them, and a name that is not hidden is still
// refused.
void TestMake::passesOverAnEditorsHiddenFiles() {
    QTemporaryDir dir;
    const QString book = dir.filePath("src");
    copyBook(fixture, book);
    for (const char *hidden : {".~lock.02.txt#", ".02.txt.swp", ".05.txt"})
        writeFile(book + "/chapters/" + hidden, "not a chapter");
    const Made made = make(book, dir.filePath("book"));
    QCOMPARE(made.error, QString());
    QCOMPARE(made.exitCode, 0);
    const Made plain = make(fixture, dir.filePath("plain"));
    QCOMPARE(plain.exitCode, 0);
    QCOMPARE(readAll(dir.filePath("book")), readAll(dir.filePath("plain")));
    writeFile(book + "/chapters/02.txt~", "a backup");
    QVERIFY(make(book, dir.filePath("other")).error.contains("02.txt~: not a chapter file name"));
}

void TestMake::refusesAFaultyBook_data() {
    QTest::addColumn<QString>("file");    // the file of the book changed (removed when empty)
    QTest::addColumn<QByteArray>("bytes"); // its new contents
    QTest::addColumn<QString>("fault");   // the message after the file's path
    QTest::newRow("no book.ini") << "book.ini" << QByteArray() << ": cannot be read";
    QTest::newRow("no author") << "book.ini" << QByteArray("title = كتاب\n")
                               << ": the book's author is missing";
    QTest::newRow("a stray key") << "book.ini" << QByteArray("title = كتاب\ntitel = x\n")
                                 << ":2: not a line";
    QTest::newRow("markup") << "chapters/02.txt" << QByteArray("# عنوان\n\nنص **بلا نهاية\n")
                            << ":3:";
    QTest::newRow("not RTF") << "chapters/03.rtf" << QByteArray("نص عادي")
                             << ": not an RTF document";
    QTest::newRow("RTF without text")
        << "chapters/03.rtf" << QByteArray("{\\rtf1\\ansi{\\*\\generator x;}\\par }")
        << ": the chapter holds no text";
    QTest::newRow("a missing chapter")
        << "chapters" << QByteArray("02.txt")
        << ": chapter 2 is missing (02.txt, 02.rtf, 02.md, 02.odt, 02.docx or 02.doc), the table of contents lists 3";
    QTest::newRow("a chapter of another kind")
        << "chapters/02.pages" << QByteArray("x")
        << ": not a chapter file name (NN.txt, NN.rtf, NN.md, NN.odt, NN.docx or NN.doc)";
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
    if (file == "chapters") // a chapter taken out of its folder
        QVERIFY(QFile::remove(changed + u'/' + bytes));
    else if (bytes.isEmpty())
        QVERIFY(QFile::remove(changed));
    else
        writeFile(changed, bytes);
    QDir().mkpath(dir.filePath("out"));
    const Made made = make(book, dir.filePath("out/book"));
    QCOMPARE(made.exitCode, 1);
    QVERIFY2(made.error.startsWith("qavelund-make: " + changed + fault), qPrintable(made.error));
    QCOMPARE(made.error.count(u'\n'), 1);
    QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

// The maker's words in the author's language: Arabic when the locale's (LC_ALL, else
// LC_MESSAGES, else LANG) is, English otherwise; and no word of Qt's own, a runtime directory
// unset included.
void TestMake::speaksTheAuthorsLanguage_data() {
    QTest::addColumn<QStringList>("locale");   // NAME=VALUE, none of the three set otherwise
    QTest::addColumn<QString>("fault");        // "help", "option", "chapter" or "" (none)
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");         // what stdout or stderr begins with
    const QString usage = "Usage: qavelund-make BOOK_DIR -o FILE";
    const QString arabicUsage = QString::fromUtf8("الاستعمال: qavelund-make");
    QTest::newRow("help") << QStringList{"LC_ALL=C.UTF-8"} << "help" << 0 << usage;
    QTest::newRow("help, LANG Arabic") << QStringList{"LANG=ar_EG.UTF-8"} << "help" << 0
                                       << arabicUsage;
    QTest::newRow("help, LC_ALL before LANG")
        << QStringList{"LC_ALL=en_GB.UTF-8", "LANG=ar_EG.UTF-8"} << "help" << 0 << usage;
    QTest::newRow("an unknown option, Arabic") << QStringList{"LC_ALL=ar_SA.UTF-8"} << "option" << 2
                                               << QString::fromUtf8("qavelund-make: خيار غير معروف 'bogus'\n");
    QTest::newRow("an unknown option") << QStringList{"LC_ALL=C.UTF-8"} << "option" << 2
                                       << "qavelund-make: unknown option 'bogus'\n" + usage;
    QTest::newRow("a missing chapter, LC_MESSAGES Arabic")
        << QStringList{"LC_MESSAGES=ar_SA.UTF-8", "LANG=C.UTF-8"} << "chapter" << 1
        << QString::fromUtf8("qavelund-make: %1/chapters: الفصل 2 مفقود (02.txt أو 02.rtf أو 02.md أو 02.odt أو 02.docx أو 02.doc)");
    QTest::newRow("a book made in silence") << QStringList() << "" << 0 << "";
}

void TestMake::speaksTheAuthorsLanguage() {
    QFETCH(QStringList, locale);
    QFETCH(QString, fault);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString book = dir.filePath("src");
    copyBook(fixture, book);
    if (fault == "chapter")
        QVERIFY(QFile::remove(book + "/chapters/02.txt"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG", "XDG_RUNTIME_DIR"})
        env.remove(name);
    for (const QString &setting : locale)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    QProcess maker;
    maker.setProcessEnvironment(env);
    maker.start(::maker, fault == "help"     ? QStringList{"--help"}
                         : fault == "option" ? QStringList{"--bogus", book}
                                             : QStringList{book, "-o", dir.filePath("book")});
    QVERIFY(maker.waitForFinished(60000));
    const QString out = QString::fromUtf8(maker.readAllStandardOutput());
    const QString error = QString::fromUtf8(maker.readAllStandardError());
    QCOMPARE(maker.exitCode(), exitCode);
    if (fault == "help") {
        QVERIFY2(out.startsWith(said), qPrintable(out));
        QCOMPARE(error, QString());
    } else if (said.isEmpty()) {
        QCOMPARE(error, QString());
    } else {
        QVERIFY2(error.startsWith(said.arg(book)), qPrintable(error));
        QCOMPARE(out, QString());
    }
}

// The chapters are made side by side on the machine's cores; of two faulty ones, the message
// names the first in the book's order whichever thread met its fault first.
void TestMake::theFirstFaultyChapterIsNamed() {
    QTemporaryDir dir;
    const QString book = dir.filePath("src");
    copyBook(fixture, book);
    writeFile(book + "/chapters/02.txt", "# عنوان\n\nنص **بلا نهاية\n");
    writeFile(book + "/chapters/03.rtf", "not RTF");
    for (int run = 0; run < 3; ++run) {
        const Made made = make(book, dir.filePath("book"));
        QCOMPARE(made.exitCode, 1);
        QVERIFY2(made.error.startsWith("qavelund-make: " + book + "/chapters/02.txt:3:"),
                 qPrintable(made.error));
    }
}

// What the author should hear of, the book made all the same: one line for each.
void TestMake::warnsButMakesTheBook_data() {
    QTest::addColumn<QString>("file");     // the file of the book changed
    QTest::addColumn<QByteArray>("bytes"); // its new contents
    QTest::addColumn<QString>("warning");  // the line after "qavelund-make: warning: "
    QTest::newRow("a word too long to lay out")
        << "chapters/03.rtf" << "{\\rtf1 " + QByteArray(20000, 'a') + "}"
        << "%1: a word of 20000 characters without a space; the reader breaks it every 10000";
    const QString longTitle = QString::fromUtf8("حكايات البحر والمنارة والميناء في مدينة الضباب القديمة");
    QTest::newRow("a title too long to read")
        << "book.ini" << ("title = " + longTitle + "\nauthor = سلمى الرملي\n").toUtf8()
        << "%1: the title fits the windows only at ";
    QTest::newRow("an author too long to read")
        << "book.ini" << ("title = دفتر\nauthor = " + longTitle + u' ' + longTitle + "\n").toUtf8()
        << "%1: the author fits the windows only at ";
}

void TestMake::warnsButMakesTheBook() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    const QString book = dir.filePath("src");
    copyBook(fixture, book);
    writeFile(book + u'/' + file, bytes);
    const Made made = make(book, dir.filePath("book"));
    QVERIFY2(made.error.startsWith("qavelund-make: warning: " + warning.arg(book + u'/' + file)),
             qPrintable(made.error));
    QCOMPARE(made.error.count(u'\n'), 1);
    QCOMPARE(made.exitCode, 0);
    QVERIFY(readFilePackage(dir.filePath("book"))->appended);
}

// Files of the book that are not what they seem, each refused before it is read: a link to a
// secret (the maker may run as root, and the program it writes is anyone's to read), a link to
// or a FIFO that would block for ever, a link to a device that never ends, a file above the cap.
void TestMake::refusesAnUnsafeFile_data() {
    QTest::addColumn<QString>("file");   // the file of the book replaced
    QTest::addColumn<QString>("what");   // what stands there instead
    QTest::addColumn<QString>("fault");  // the message after the file's path
    QTest::addColumn<QStringList>("more"); // the maker's options
    const QString link = QStringLiteral(": a link; a book is made of plain files inside its directory");
    QTest::newRow("a page linked to a secret") << "pages/2.htm" << "secret" << link << QStringList();
    QTest::newRow("the pages linked elsewhere") << "pages" << "pages" << link << QStringList();
    QTest::newRow("a chapter linked to a FIFO") << "chapters/02.txt" << "fifo" << link << QStringList();
    QTest::newRow("a chapter that is a FIFO") << "chapters/02.txt" << "here-fifo"
                                              << ": not a plain file" << QStringList();
    QTest::newRow("a chapter linked to /dev/zero") << "chapters/03.rtf" << "/dev/zero" << link
                                                   << QStringList();
    QTest::newRow("a picture linked to a secret") << "pictures/image1.jpg" << "secret" << link
                                                  << QStringList();
    QTest::newRow("book.ini linked") << "book.ini" << "secret" << link << QStringList();
    QTest::newRow("a chapter above the cap")
        << "chapters/03.rtf" << "large"
        << ": 3 MB, more than the 2 MB a file of the book may be (--max-file-size)"
        << QStringList{"--max-file-size", "2"};
    QTest::newRow("a title too long") << "book.ini" << "long-title"
                                      << ":1: the title is 201 characters long, at most 200 are taken"
                                      << QStringList();
}

void TestMake::refusesAnUnsafeFile() {
    QFETCH(QString, file);
    QFETCH(QString, what);
    QFETCH(QString, fault);
    QFETCH(QStringList, more);
    QTemporaryDir dir;
    const QString book = dir.filePath("src");
    copyBook(fixture, book);
    const QString secret = dir.filePath("secret");
    writeFile(secret, "<html><body>the secret</body></html>\n");
    const QString changed = book + u'/' + file;
    QDir().mkpath(QFileInfo(changed).path());
    if (what == "pages") {
        QVERIFY(QDir(changed).removeRecursively());
        QVERIFY(QFile::link(fixture + "/pages", changed));
    } else if (what == "large") {
        writeFile(changed, "{\\rtf1 " + QByteArray(3 * 1024 * 1024 - 100, 'a') + "}");
    } else if (what == "long-title") {
        writeFile(changed, "title = " + QString(201, QChar(0x0628)).toUtf8() + "\nauthor = x\n");
    } else {
        QFile::remove(changed);
        if (what == "fifo" || what == "here-fifo") {
            const QString fifo = what == "fifo" ? dir.filePath("fifo") : changed;
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            if (what == "fifo")
                QVERIFY(QFile::link(fifo, changed));
        } else {
            QVERIFY(QFile::link(what == "secret" ? secret : what, changed));
        }
    }
    QDir().mkpath(dir.filePath("out"));
    const Made made = make(book, dir.filePath("out/book"), more);
    QCOMPARE(made.exitCode, 1);
    QVERIFY2(made.error.startsWith("qavelund-make: " + changed + fault), qPrintable(made.error));
    QCOMPARE(made.error.count(u'\n'), 1);
    QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

// A link planted in a shared directory under the name of the author's output, pointing at one
// of the author's own files: the maker replaces the link, never writes through it. Planted by
// another user where the test may switch to one; run as that other user too, the maker may
// not replace a stranger's file in a sticky directory and says so.
void TestMake::replacesALinkAtTheOutput_data() {
    QTest::addColumn<bool>("makerIsAnother");
    QTest::newRow("the author's own run") << false;
    QTest::newRow("the victim is another user") << true;
}

void TestMake::replacesALinkAtTheOutput() {
    QFETCH(bool, makerIsAnother);
    const QString user = anotherUser();
    if (makerIsAnother && user.isEmpty())
        QSKIP("switching users needs root");
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755)));
    const QString shared = dir.filePath("shared");
    QVERIFY(QDir().mkpath(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0); // as /tmp
    const QString victim = dir.filePath("notes.txt"), out = shared + "/book";
    writeFile(victim, "the author's notes\n");
    // The attacker's link: planted as the other user when there is one, else as ourselves.
    const QStringList plant{"ln", "-s", victim, out};
    QCOMPARE(user.isEmpty() || makerIsAnother
                 ? QProcess::execute(plant.first(), plant.mid(1))
                 : QProcess::execute("runuser", QStringList{"-u", user, "--"} + plant),
             0);
    QVERIFY(QFileInfo(out).isSymLink());
    if (makerIsAnother) {
        // The link is root's now, the maker nobody's; a file beside it would be the maker's.
        // Nobody runs copies of the maker, the program beside it and the book: the build tree
        // may lie where only root can read (a clone in /root).
        const QString tools = dir.filePath("tools"), book = dir.filePath("book");
        QVERIFY(QDir().mkpath(tools));
        QVERIFY(QFile::copy(maker, tools + "/qavelund-make"));
        QVERIFY(QFile::copy(program, tools + "/qavelund"));
        copyBook(fixture, book);
        const Made made = make(book, out, {}, {"runuser", "-u", "nobody", "--"},
                               tools + "/qavelund-make");
        QCOMPARE(made.exitCode, 1);
        QVERIFY2(made.error == "qavelund-make: " + out + ": cannot be written: another user's "
                                                         "file is in the way\n",
                 qPrintable(made.error));
        QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"book"});
    } else {
        const Made made = make(fixture, out);
        QCOMPARE(made.error, QString());
        QCOMPARE(made.exitCode, 0);
        QVERIFY(!QFileInfo(out).isSymLink());
        QVERIFY(readFilePackage(out)->appended);
    }
    QCOMPARE(readAll(victim), QByteArray("the author's notes\n"));
}

// On a filesystem with no room for the program, the maker names the file and the reason and
// leaves nothing, and an earlier program at the name stays whole. The filesystem is a small
// tmpfs in a mount namespace of the maker's own.
void TestMake::aFullDiskLeavesNothing() {
    if (::geteuid() != 0 || QProcess::execute("unshare", {"-m", "true"}) != 0)
        QSKIP("a mount namespace needs root");
    QTemporaryDir dir;
    const QString full = dir.filePath("full");
    QVERIFY(QDir().mkpath(full));
    // The maker is run with the tmpfs mounted at `full` inside its own namespace, an earlier
    // program at its name; the shell then lists what the directory holds.
    QProcess shell;
    shell.setProcessEnvironment(support::Scratch(support::Scratch::childProcess).environment());
    shell.start("unshare",
                {"-m", "sh", "-c",
                 "mount -t tmpfs -o size=1m qavelund-full \"$0\" && cd \"$0\" && "
                 "printf 'an earlier book\\n' > book && "
                 "\"$1\" \"$2\" -o \"$0/book\"; echo \"status $?\"; ls -A; cat book",
                 full, maker, fixture});
    QVERIFY(shell.waitForFinished(60000));
    const QString error = QString::fromUtf8(shell.readAllStandardError());
    const QString listing = QString::fromUtf8(shell.readAllStandardOutput());
    QCOMPARE(error, "qavelund-make: " + full + "/book: cannot be written: No space left on device\n");
    QCOMPARE(listing, QString("status 1\nbook\nan earlier book\n"));
}

void TestMake::aSignalDuringTheWriteLeavesNothing_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

// A signal that ends the maker in the middle of writing the program takes the new file beside
// the output with it: the write is stalled there by a planted library, and the maker signalled.
void TestMake::aSignalDuringTheWriteLeavesNothing() {
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString out = dir.filePath("out"), mark = dir.filePath("stalled");
    QVERIFY(QDir().mkpath(out));
    writeFile(out + "/book", "an earlier book\n");
    QProcessEnvironment env = support::Scratch(support::Scratch::childProcess).environment();
    env.insert("LD_PRELOAD", STALL_WRITES);
    env.insert("QAVELUND_STALL_MARK", mark);
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    QProcess maker;
    maker.setProcessEnvironment(env);
    maker.start(::maker, {fixture, "-o", out + "/book"});
    QVERIFY(maker.waitForStarted());
    QDeadlineTimer limit(60000);
    while (!QFileInfo::exists(mark) && !limit.hasExpired() && maker.state() == QProcess::Running)
        QTest::qWait(20);
    QVERIFY2(QFileInfo::exists(mark), qPrintable(maker.readAllStandardError()));
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 2); // the new file is there
    QCOMPARE(::kill(pid_t(maker.processId()), signal), 0);
    QVERIFY(maker.waitForFinished(30000));
    QCOMPARE(maker.exitStatus(), QProcess::CrashExit); // ended by the signal itself
    QCOMPARE(maker.exitCode(), signal);
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"book"});
    QCOMPARE(readAll(out + "/book"), QByteArray("an earlier book\n"));
}

// The fixture book as a Debian package, as dpkg-deb reads it: its fields, the dependencies the
// build carried beside the program, every file in its place, root's, the program in it the made
// book and its desktop entry, AppStream file, icons and copyright file as the desktop and
// Debian want them. (lintian is run on the package of the installed maker, in the package test.)
void TestMake::aDebianPackage() {
    QTemporaryDir dir;
    const QString book = fixtureWith(dir.path(), packageLines + "version = 2:1.5-3\n");
    const MadeDeb made = makeDeb(book, dir.path(), {"-o", dir.filePath("book.deb")});
    QCOMPARE(made.made.error, QString());
    QCOMPARE(made.made.exitCode, 0);
    const QString deb = dir.filePath("book.deb");
    QCOMPARE(QFileInfo(deb).permissions() & 0x0777, QFileDevice::Permissions(0x0644));
    const QString carried = QString::fromUtf8(readAll(QAVELUND_BINARY_DIR "/packaging/book-package"));
    QCOMPARE(output("dpkg-deb", {"-f", deb, "Package", "Version", "Maintainer", "Section"}),
             QString("Package: dftr-alsahl\nVersion: 2:1.5-3\n"
                     "Maintainer: Salma <salma@example.org>\nSection: text\n"));
    QCOMPARE(output("dpkg-deb", {"-f", deb, "Depends", "Recommends", "Architecture"}), carried);
    QVERIFY(output("dpkg-deb", {"-I", deb}).contains(" Description: Arabic e-book: دفتر الساحل\n"));
    const QString id = "example.morvani.Qavelund.book_dftr_alsahl";
    QStringList expected{"./usr/bin/dftr-alsahl",
                         "./usr/share/applications/" + id + ".desktop",
                         "./usr/share/doc/dftr-alsahl/changelog.Debian.gz",
                         "./usr/share/doc/dftr-alsahl/copyright",
                         "./usr/share/man/man1/dftr-alsahl.1.gz",
                         "./usr/share/metainfo/" + id + ".metainfo.xml"};
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        expected << QString("./usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(id);
    QStringList files;
    for (const QString &line : output("dpkg-deb", {"-c", deb}).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList columns = line.simplified().split(u' ');
        const QString mode = columns.value(0), path = columns.last();
        QVERIFY2(columns.value(1) == "root/root", qPrintable(line));
        QCOMPARE(mode, mode.startsWith(u'd')                    ? "drwxr-xr-x"
                       : path == "./usr/bin/dftr-alsahl" ? "-rwxr-xr-x"
                                                         : "-rw-r--r--");
        if (!mode.startsWith(u'd'))
            files << path;
    }
    files.sort();
    expected.sort();
    QCOMPARE(files, expected);

    const QString tree = dir.filePath("tree");
    QCOMPARE(QProcess::execute("dpkg-deb", {"-x", deb, tree}), 0);
    const QString program = tree + "/usr/bin/dftr-alsahl";
    QCOMPARE(QFileInfo(program).permissions() & 0x0777, QFileDevice::Permissions(0x0755));
    const std::unique_ptr<FilePackage> package = readFilePackage(program);
    QVERIFY(package && package->appended);
    QCOMPARE(blobOf(*package, "TXT", "BOOK").toByteArray(),
             QByteArray("دفتر الساحل\nسلمى الرملي\n"));
    QCOMPARE(QProcess::execute("desktop-file-validate",
                               {tree + "/usr/share/applications/" + id + ".desktop"}),
             0);
    const QString entry = QString::fromUtf8(readAll(tree + "/usr/share/applications/" + id + ".desktop"));
    QVERIFY(entry.contains("\nName=دفتر الساحل\n"));
    QVERIFY(entry.contains("\nExec=dftr-alsahl\n"));
    QVERIFY(entry.contains("\nIcon=" + id + "\n"));
    QVERIFY(entry.contains("\nStartupWMClass=dftr-alsahl\n")); // the window's class, its file's name
    const QString page = output("zcat", {tree + "/usr/share/man/man1/dftr-alsahl.1.gz"});
    for (const char *option : {"\\-\\-fresh", "\\-\\-export\\-marks", "\\-\\-help", "\\-\\-version"})
        QVERIFY2(page.contains(QLatin1String(option)), option); // every option of --help
    QCOMPARE(QProcess::execute("appstreamcli", {"validate", "--no-net", "--pedantic",
                                                tree + "/usr/share/metainfo/" + id + ".metainfo.xml"}),
             0);
    for (const int size : {16, 48, 512}) {
        QImageReader icon(QString("%1/usr/share/icons/hicolor/%2x%2/apps/%3.png").arg(tree).arg(size).arg(id));
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.read().hasAlphaChannel());
    }
    const QString copyright = QString::fromUtf8(readAll(tree + "/usr/share/doc/dftr-alsahl/copyright"));
    QVERIFY(copyright.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
                                 "Upstream-Name: dftr-alsahl\nUpstream-Contact: Salma <salma@example.org>\n"));
    const qsizetype bookStanza = copyright.indexOf("\n\nFiles: book.ini toc.txt chapters/* pages/* pictures/*\n");
    QVERIFY(bookStanza > copyright.indexOf("\n\nFiles: *\n"));
    QVERIFY(copyright.mid(bookStanza).contains("\nLicense: CC-BY-SA-4.0\n"));
    for (const char *licence : {"MIT", "CC-BY-SA-4.0", "OFL-1.1", "bitstream-vera"})
        QCOMPARE(copyright.count(QString("\n\nLicense: %1\n ").arg(licence)), 1);
}

void TestMake::namesThePackage_data() {
    QTest::addColumn<QByteArray>("lines"); // of book.ini after the title and the author
    QTest::addColumn<QString>("file");     // the package written, a pattern
    QTest::addColumn<QString>("changelog");
    QTest::newRow("an Arabic title") << QByteArray() << "dftr-alsahl_1\\.0_amd64\\.deb"
                                     << "changelog.gz";
    QTest::newRow("a Latin title") << QByteArray("title = Éloge de l'ombre — II\n")
                                   << "eloge-de-l-ombre-ii_1\\.0_amd64\\.deb" << "changelog.gz";
    QTest::newRow("digits first") << QByteArray("title = ١٠٠١ ليلة\n")
                                  << "book-1001-lyla_1\\.0_amd64\\.deb" << "changelog.gz";
    QTest::newRow("nothing to spell") << QByteArray("title = «؟!»\n")
                                      << "book-[0-9a-f]{8}_1\\.0_amd64\\.deb" << "changelog.gz";
    QTest::newRow("a long title") << QByteArray("title = " + QByteArray("كتاب ").repeated(20) + "\n")
                                  << "ktab-ktab-ktab-ktab-ktab-ktab-ktab-ktab_1\\.0_amd64\\.deb"
                                  << "changelog.gz";
    QTest::newRow("its own name") << QByteArray("name = sea-notes\nversion = 0.9~rc1\n")
                                  << "sea-notes_0\\.9~rc1_amd64\\.deb" << "changelog.gz";
    QTest::newRow("an epoch and a revision") << QByteArray("version = 3:2.0-1\n")
                                             << "dftr-alsahl_2\\.0-1_amd64\\.deb"
                                             << "changelog.Debian.gz";
}

// The package's name, from the title or book.ini's own, and its file's name in the folder the
// maker runs in when no -o is given, as Debian names a package's file.
void TestMake::namesThePackage() {
    QFETCH(QByteArray, lines);
    QFETCH(QString, file);
    QFETCH(QString, changelog);
    QTemporaryDir dir;
    const QString book = fixtureWith(dir.path(), packageLines + lines);
    const QString program = standInProgram(dir.filePath("program"));
    const MadeDeb made = makeDeb(book, dir.path(), {"--program", program});
    QVERIFY2(made.made.exitCode == 0, qPrintable(made.made.error)); // a long title is warned of
    QCOMPARE(made.left.size(), 1);
    QVERIFY2(QRegularExpression("^" + file + "$").match(made.left.first()).hasMatch(),
             qPrintable(made.left.first()));
    const QString name = made.left.first().section(u'_', 0, 0);
    const QString listing = output("dpkg-deb", {"-c", dir.filePath(made.left.first())});
    QVERIFY2(listing.contains(" ./usr/bin/" + name + "\n"), qPrintable(listing));
    QVERIFY(listing.contains(" ./usr/share/doc/" + name + "/" + changelog + "\n"));
}

void TestMake::theBooksLicence_data() {
    QTest::addColumn<QByteArray>("licence");
    QTest::addColumn<QByteArray>("text"); // licence.txt beside book.ini, if any
    QTest::addColumn<QString>("field");   // the book's stanza's License field, to its end
    QTest::addColumn<QString>("last");    // the file's last paragraph
    QTest::newRow("one Debian keeps")
        << QByteArray("GPL-3+") << QByteArray()
        << "License: GPL-3+\n On Debian systems, the full text of this licence is in\n"
           " /usr/share/common-licenses/GPL-3.\nComment:"
        << "License: bitstream-vera";
    QTest::newRow("one of the program's") << QByteArray("MIT") << QByteArray()
                                          << "License: MIT\nComment:" << "License: bitstream-vera";
    QTest::newRow("its own text") << QByteArray("LicenseRef-Sea")
                                  << QByteArray("Anyone may read it.\n\n  No one may sell it.\n")
                                  << "License: LicenseRef-Sea\nComment:"
                                  << "License: LicenseRef-Sea\n Anyone may read it.\n .\n No one may sell it.\n";
}

// The book's licence in the copyright file: pointed to when Debian keeps its text, quoted once
// from the program's own licences, or the book's own text in a paragraph of its own.
void TestMake::theBooksLicence() {
    QFETCH(QByteArray, licence);
    QFETCH(QByteArray, text);
    QFETCH(QString, field);
    QFETCH(QString, last);
    QTemporaryDir dir;
    const QString book = fixtureWith(dir.path(), "licence = " + licence +
                                                     "\nmaintainer = Salma <salma@example.org>\n");
    if (!text.isEmpty())
        writeFile(book + "/licence.txt", text);
    const MadeDeb made = makeDeb(book, dir.path(),
                                 {"--program", standInProgram(dir.filePath("program")), "-o",
                                  dir.filePath("book.deb")});
    QCOMPARE(made.made.error, QString());
    QCOMPARE(made.made.exitCode, 0);
    QCOMPARE(QProcess::execute("dpkg-deb", {"-x", dir.filePath("book.deb"), dir.filePath("tree")}), 0);
    const QString copyright =
        QString::fromUtf8(readAll(dir.filePath("tree/usr/share/doc/dftr-alsahl/copyright")));
    const QString stanza = "\n\nFiles: book.ini toc.txt chapters/* pages/* pictures/*\n";
    QVERIFY2(copyright.mid(copyright.indexOf(stanza)).contains("\n" + field), qPrintable(copyright));
    const QString paragraph = copyright.mid(copyright.lastIndexOf("\n\n") + 2);
    QVERIFY2(paragraph.startsWith(last), qPrintable(paragraph));
    QCOMPARE(copyright.count("\n\nLicense: " + licence + "\n"), licence == "GPL-3+" ? 0 : 1);
}

void TestMake::refusesWhatThePackageCannotTake_data() {
    QTest::addColumn<QByteArray>("lines"); // of book.ini after the title and the author
    QTest::addColumn<QString>("error");    // after "qavelund-make: BOOK/book.ini"
    const QString badName = ": the name '%1' is not a package name";
    QTest::newRow("a path in the name") << QByteArray("name = ../../bin/sh\n") << badName.arg("../../bin/sh");
    QTest::newRow("a folder in the name") << QByteArray("name = a/b\n") << badName.arg("a/b");
    QTest::newRow("capitals") << QByteArray("name = Sea\n") << badName.arg("Sea");
    QTest::newRow("a space") << QByteArray("name = sea notes\n") << badName.arg("sea notes");
    QTest::newRow("one letter") << QByteArray("name = s\n") << badName.arg("s");
    QTest::newRow("a leading hyphen") << QByteArray("name = -sea\n") << badName.arg("-sea");
    QTest::newRow("the program's own") << QByteArray("name = qavelund\n")
                                       << ": the name 'qavelund' is the program's own package's";
    QTest::newRow("a version with letters first") << QByteArray("version = one\n")
                                                  << ": the version 'one' is not a Debian version";
    QTest::newRow("a version with a slash") << QByteArray("version = 1.0/../../x\n")
                                            << ": the version '1.0/../../x' is not a Debian version";
    QTest::newRow("a field in the version") << QByteArray("version = 1.0, Depends: evil\n")
                                            << ": the version '1.0, Depends: evil' is not a Debian version";
    QTest::newRow("a control character") << QByteArray("author = Salma\x1b[2J\n")
                                         << ":7: the author holds a control character";
    QTest::newRow("a line separator") << QByteArray("title = a\u2028Depends: evil\n")
                                      << ":7: the title holds a control character";
    QTest::newRow("a field in the maintainer")
        << QByteArray("maintainer = Salma <salma@example.org>, Depends: evil\n")
        << ": the maintainer 'Salma <salma@example.org>, Depends: evil' is not `Name <address>`";
    QTest::newRow("no address") << QByteArray("maintainer = Salma\n")
                                << ": the maintainer 'Salma' is not `Name <address>`";
    QTest::newRow("a licence of words") << QByteArray("licence = all rights reserved\n")
                                        << ": the licence 'all rights reserved' is not a licence's short name";
    QTest::newRow("a licence without its text") << QByteArray("licence = CC-BY-NC-4.0\n")
                                                << ": the licence CC-BY-NC-4.0 is neither one Debian keeps";
}

// A value of book.ini the package cannot take safely is refused before anything is written:
// nothing from it may become a path part, a field or a line of its own in the package.
void TestMake::refusesWhatThePackageCannotTake() {
    QFETCH(QByteArray, lines);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString book = fixtureWith(dir.path(), packageLines + lines);
    const QString program = standInProgram(dir.filePath("program"));
    const MadeDeb made = makeDeb(book, dir.path(), {"--program", program});
    QCOMPARE(made.made.exitCode, 1);
    QVERIFY2(made.made.error.startsWith("qavelund-make: " + book + "/book.ini" + error),
             qPrintable(made.made.error));
    QCOMPARE(made.made.error.count(u'\n'), 1);
    QCOMPARE(made.left, QStringList());
}

void TestMake::namesWhatThePackageLacks_data() {
    QTest::addColumn<QByteArray>("lines"); // of book.ini after the title and the author
    QTest::addColumn<QString>("error");    // after "qavelund-make: BOOK/book.ini"
    QTest::newRow("no licence") << QByteArray("maintainer = Salma <salma@example.org>\n")
                                << ": the package needs the book's licence: `licence = …`";
    QTest::newRow("no maintainer")
        << QByteArray("licence = CC0-1.0\n")
        << ": the package needs who answers for it: `maintainer = Name <address>`";
}

// A key the package needs and book.ini lacks is named with the line to write, nothing written.
void TestMake::namesWhatThePackageLacks() {
    QFETCH(QByteArray, lines);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString book = fixtureWith(dir.path(), lines);
    const MadeDeb made =
        makeDeb(book, dir.path(), {"--program", standInProgram(dir.filePath("program"))});
    QCOMPARE(made.made.exitCode, 1);
    QVERIFY2(made.made.error.startsWith("qavelund-make: " + book + "/book.ini" + error),
             qPrintable(made.made.error));
    QCOMPARE(made.left, QStringList());
}

void TestMake::eachBookItsOwnStore_data() {
    QTest::addColumn<QString>("file"); // of the book, changed
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<bool>("sameStore");
    QTest::newRow("another title") << "book.ini" << QByteArray("دفتر الساحل")
                                   << QByteArray("دفتر البحر") << false;
    QTest::newRow("another author") << "book.ini" << QByteArray("سلمى الرملي")
                                    << QByteArray("ليلى الرملي") << false;
    QTest::newRow("the same book made again, a chapter changed")
        << "chapters/01.txt" << QByteArray("\n\n") << QByteArray("\n\nسطر جديد.\n\n") << true;
}

// Two books of other names never share the reader's store; a book made again with a changed
// chapter is a new edition of the same book and keeps its store.
void TestMake::eachBookItsOwnStore() {
    QFETCH(QString, file);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(bool, sameStore);
    QTemporaryDir dir;
    const QString book = dir.filePath("book");
    copyBook(fixture, book);
    const QByteArray before = readAll(book + u'/' + file);
    QVERIFY(before.contains(from));
    writeFile(book + u'/' + file, QByteArray(before).replace(from, to));
    QCOMPARE(make(fixture, dir.filePath("first")).exitCode, 0);
    QCOMPARE(make(book, dir.filePath("second")).exitCode, 0);
    const BookIdentity first = identityOf(*readFilePackage(dir.filePath("first")));
    const BookIdentity second = identityOf(*readFilePackage(dir.filePath("second")));
    QCOMPARE(second.storeName() == first.storeName(), sameStore);
    QVERIFY(second.edition != first.edition);
    QVERIFY(first.storeName() != BookIdentity{}.storeName());
}

void TestMake::aMadeProgramCopiesOnlyThePlainProgram() {
    QTemporaryDir dir;
    QCOMPARE(make(fixture, dir.filePath("first")).exitCode, 0);
    // Made again from a made program, the earlier book gives way to the new one.
    QCOMPARE(make(fixture, dir.filePath("second"), {"--program", dir.filePath("first")}).exitCode,
             0);
    // Equal bytes show that the second file holds one book, not two, and that two runs on the same
    // input give the same result.
    QCOMPARE(readAll(dir.filePath("second")), readAll(dir.filePath("first")));
}

// Each field of the trailer (counted from the file's end), a byte of the index and a byte of
// a blob.
void TestMake::aDamagedBookEndsTheProgram_data() {
    QTest::addColumn<qint64>("fromEnd");
    QTest::addColumn<QString>("fault");
    // The number is subtracted from the file's size: in a file of 100000 bytes, 40 hits byte 99960
    // and 1 hits the last, 99999. The fault must be the start of the reader's message, as "format
    // version" is, because the test also matches it right after a fixed prefix.
    QTest::newRow("first mark") << qint64(40) << "the trailer's mark is broken";
    QTest::newRow("offset") << qint64(32) << "the trailer's offset and length do not fit the file";
    QTest::newRow("length") << qint64(24) << "the trailer's offset and length do not fit the file";
    QTest::newRow("version") << qint64(16) << "format version";
    QTest::newRow("checksum") << qint64(12) << "the checksum does not match";
    QTest::newRow("last mark") << qint64(1) << "the trailer's mark is broken";
    QTest::newRow("a blob's byte") << qint64(5000) << "the checksum does not match";
    // A negative value does not count from the end; it picks a byte just after the plain program,
    // where the appended book begins.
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
    // XOR with a value other than zero changes any byte, so the damage is certain whatever stood
    // there: 0x00 becomes 0x5A and 0x5A becomes 0x00.
    bytes[at] = char(bytes[at] ^ 0x5A);
    // Writing over the existing file keeps its permissions, so it can still be started below.
    writeFile(out, bytes);
    QCOMPARE(raised([&] { readFilePackage(out); }).contains(fault), true);

    // Held by the test and not by the helper, because its directory is looked at after the program
    // has ended.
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

// The counterpart of the damage test: the same steps without the flipped byte, which shows that
// the refusals there come from the damage and not from the way the program is started.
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
