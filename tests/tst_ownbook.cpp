// SPDX-License-Identifier: MIT
// The program's own book, read and checked at start before any window: the built-in book and a
// whole appended one run; a made program that is not exactly what the maker wrote, or whose
// appended book lacks an entry the program asks for or holds one that is damaged, ends with one
// line naming the fault and exit code 1, nothing staged.

#include "content/appendedformat.h"
#include "content/package.h"
#include "support/scratch.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>

// Builds executables from the plain program and a list of blobs, starts each as a child process,
// and judges it by its standard error and exit code. For each row madeProgram copies the linked-in
// blobs, lets the row's change at them, appends them and writes the file; runWithoutDisplay then
// starts it. A good book lets the program get as far as the missing display, so that complaint is
// the sign of success, while a bad one must stop it earlier. Rows share only the program file,
// which is read and not written.
class TestOwnBook : public QObject {
    Q_OBJECT
private slots:
    void aWholeBookRuns_data();
    void aWholeBookRuns();
    void aBookNotAsMadeIsRefused_data();
    void aBookNotAsMadeIsRefused();
};

namespace {

const QString program = QStringLiteral(QAVELUND_BINARY_DIR "/qavelund");

// A blob owns its bytes, so a row can cut, fill or replace them without touching the arrays linked
// into the test.
struct Blob {
    QByteArray kind, name, bytes;
    appended::Table table;
};
using Blobs = QList<Blob>;
using Change = std::function<void(Blobs &, QByteArray &)>; // the blobs, then the whole file

// This book's blobs, as the program links them in.
Blobs bookBlobs() {
    Blobs blobs;
    for (int i = 0; i < packageEntryCount; ++i) {
        const PackageEntry &e = packageEntries[i];
        // The size is passed because the bytes are binary and may hold zeros; this constructor
        // also makes the copy that the rows change.
        blobs.append({e.kind, e.name, QByteArray(e.data, e.size), appended::packageTable});
    }
    for (int i = 0; i < pictures2xEntryCount; ++i) {
        const PackageEntry &e = pictures2xEntries[i];
        blobs.append({e.kind, e.name, QByteArray(e.data, e.size), appended::pictures2xTable});
    }
    return blobs;
}

// The blobs appended after the program's bytes as qavelund-make appends a book: the index, the
// bytes, the trailer with its checksum.
QByteArray withBook(const QByteArray &programBytes, const Blobs &blobs) {
    QByteArray index(appended::countSize, '\0');
    qToLittleEndian<quint32>(quint32(blobs.size()), index.data());
    QByteArray data;
    // Offsets count from the first byte of the index, not of the file, so the size of the full
    // index must be known before the first entry is written. Blobs of 10 and 20 bytes start at
    // dataStart and dataStart + 10.
    const quint64 dataStart = appended::countSize + quint64(blobs.size()) * appended::entrySize;
    for (const Blob &b : blobs) {
        // data.size() is the blob's own start only while its bytes are not yet added, so the entry
        // has to be written before the append below.
        index += appended::entryBytes({b.kind, b.name, 0x0401, b.table,
                                       dataStart + quint64(data.size()), quint64(b.bytes.size())});
        data += b.bytes;
    }
    const QByteArray package = index + data;
    // The checksum covers index and data, but neither the program nor the trailer. It is taken
    // after a row has changed the blobs, so a damaged blob still comes with a matching checksum
    // and has to be found by a check of the blob itself.
    const auto crc = quint32(crc32(crc32(0L, Z_NULL, 0),
                                   reinterpret_cast<const Bytef *>(package.constData()),
                                   uInt(package.size())));
    // The package starts where the program's bytes end, so the program's size serves as its
    // offset.
    return programBytes + package +
           appended::trailerBytes(quint64(programBytes.size()), quint64(package.size()), crc);
}

// A name that matches nothing removes nothing and raises no alarm, so a misspelt row would leave
// the book whole.
void remove(Blobs &blobs, const char *kind, const char *name) {
    blobs.removeIf([&](const Blob &b) { return b.kind == kind && b.name == name; });
}

// The reference points into the list and holds only until blobs are added or removed. An unknown
// name aborts the run, so a row cannot quietly change nothing.
QByteArray &bytesOf(Blobs &blobs, const char *kind, const char *name) {
    for (Blob &b : blobs) {
        if (b.kind == kind && b.name == name)
            return b.bytes;
    }
    qFatal("no blob %s %s", kind, name);
}

// The defaults stand for a run that gave no result: -1 and an empty error satisfy neither test.
struct Run {
    int exitCode = -1;
    QString error;
};

// The program started where there is no display: past its book it stops at the display.
Run runWithoutDisplay(const QString &file, const support::Scratch &runtime) {
    QProcess run;
    QProcessEnvironment env = runtime.environment();
    // The first variable could select a platform that needs no display, and the other two lead to
    // a running server. With one of them left in place, a program with a good book might open its
    // windows and not end by itself.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    run.setProcessEnvironment(env);
    run.start(file, {});
    // This is false both when the program cannot be started and when it is still running after 30
    // seconds; in the latter case QProcess kills it on destruction.
    if (!run.waitForFinished(30000))
        return {};
    return {run.exitCode(), QString::fromUtf8(run.readAllStandardError())};
}

// The program's own bytes changed as the row says, written to an executable file.
QString madeProgram(const QTemporaryDir &dir, bool appendBook, const Change &change) {
    QFile plain(program);
    if (!plain.open(QIODevice::ReadOnly))
        return {};
    const QByteArray own = plain.readAll();
    Blobs blobs = bookBlobs();
    QByteArray bytes;
    if (change)
        change(blobs, bytes);
    // Without appendBook the blobs are dropped and the file is an exact copy of the program, which
    // then reads its built-in book.
    bytes = appendBook ? withBook(own, blobs) : own;
    // By now the blobs are already copied into bytes, so on this second call only a change to
    // bytes has an effect.
    if (change)
        change(blobs, bytes);
    const QString out = dir.filePath(QStringLiteral("book"));
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    // A newly written file is not executable, and the child could not be started. The file is
    // closed when this function returns, which matters too: Linux refuses to run a file still open
    // for writing.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return out;
}

} // namespace

// Lets a test column carry a Change; the macro has to stand outside the namespace.
Q_DECLARE_METATYPE(Change)

void TestOwnBook::aWholeBookRuns_data() {
    QTest::addColumn<bool>("appendBook");
    QTest::newRow("the built-in book") << false;
    QTest::newRow("the book appended whole") << true;
}

void TestOwnBook::aWholeBookRuns() {
    QFETCH(bool, appendBook);
    // Must outlive the run, since its destructor deletes the made program.
    QTemporaryDir dir;
    const QString made = madeProgram(dir, appendBook, {});
    QVERIFY(!made.isEmpty());
    const support::Scratch runtime(support::Scratch::childProcess);
    const Run run = runWithoutDisplay(made, runtime);
    QVERIFY2(run.error.contains("no display"), qPrintable(run.error));
}

// Each change runs twice: on the blobs before the book is appended (the whole file still
// empty), then on the whole file.
void TestOwnBook::aBookNotAsMadeIsRefused_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("fault");
    // Turns a change of the file into a Change that skips the first call. The function is captured
    // by copy because the row runs long after this helper has returned.
    const auto onFile = [](std::function<void(QByteArray &)> f) -> Change {
        return [f](Blobs &, QByteArray &bytes) {
            if (!bytes.isEmpty())
                f(bytes);
        };
    };
    // The counterpart acts on the first call only, as the appended file is never empty on the
    // second.
    const auto onBlobs = [](std::function<void(Blobs &)> f) -> Change {
        return [f](Blobs &blobs, QByteArray &bytes) {
            if (bytes.isEmpty())
                f(blobs);
        };
    };
    const QString notAtEnd = QStringLiteral("the trailer is not at the end of the file");
    QTest::newRow("cut by its last byte") << onFile([](QByteArray &b) { b.chop(1); }) << notAtEnd;
    QTest::newRow("a byte appended") << onFile([](QByteArray &b) { b.append('\n'); }) << notAtEnd;
    QTest::newRow("its trailer cut off")
        << onFile([](QByteArray &b) { b.chop(appended::trailerSize); }) << notAtEnd;
    // The file ends in a real trailer again, but offset plus length now stops one trailerSize
    // short of it. With a program of 1000 bytes and a package of 500, the package ends at 1500
    // while the last trailer begins at 1500 + trailerSize.
    QTest::newRow("a second trailer appended")
        << onFile([](QByteArray &b) { b.append(b.right(appended::trailerSize)); })
        << "the trailer's offset and length do not fit the file";
    QTest::newRow("no table of contents")
        << onBlobs([](Blobs &b) { remove(b, "TXT", "TEXT1"); })
        << "the table of contents (TXT TEXT1) is missing";
    // The length 3 is needed: without it the array would end at the leading zero and be empty.
    QTest::newRow("a table of contents that is no text")
        << onBlobs([](Blobs &b) { bytesOf(b, "TXT", "TEXT1") = QByteArray("\0\1\2", 3); })
        << "the table of contents (TXT TEXT1) cannot be read";
    QTest::newRow("a missing chapter")
        << onBlobs([](Blobs &b) { remove(b, "RTF", "TRIAL3"); })
        << "chapter 3 (RTF TRIAL3) is missing";
    QTest::newRow("the last chapter missing")
        << onBlobs([](Blobs &b) { remove(b, "RTF", "TRIAL12"); })
        << "chapter 12 (RTF TRIAL12) is missing";
    // 'x' is 0x78, a usual first byte of a zlib stream, but the pair 0x7878 is 30840, not a
    // multiple of 31 as the header check demands.
    QTest::newRow("a chapter that does not inflate")
        << onBlobs([](Blobs &b) { bytesOf(b, "RTF", "TRIAL2").fill('x'); })
        << "chapter 2 (RTF TRIAL2) does not inflate";
    // The start of the stream is intact, so the damage shows only to a check that inflates as far
    // as the end.
    QTest::newRow("a chapter cut short")
        << onBlobs([](Blobs &b) { bytesOf(b, "RTF", "TRIAL5").chop(100); })
        << "chapter 5 (RTF TRIAL5) does not inflate";
    QTest::newRow("a chapter's packed bytes damaged")
        << onBlobs([](Blobs &b) {
               QByteArray &c = bytesOf(b, "RTF", "TRIAL7");
               // XOR with a value other than zero changes each of these 100 bytes, while the
               // header before them stays valid. The packed chapter must be at least 200 bytes
               // long.
               for (qsizetype i = 100; i < 200; ++i)
                   c[i] = char(c[i] ^ 0x5A);
           })
        << "chapter 7 (RTF TRIAL7) does not inflate";
    // With all three gone, the fault must name the first.
    QTest::newRow("no pages")
        << onBlobs([](Blobs &b) {
               for (const char *page : {"FIRST1", "FIRST2", "FIRST3"})
                   remove(b, "HTM", page);
           })
        << "information page 1 (HTM FIRST1) is missing";
    QTest::newRow("the third page missing")
        << onBlobs([](Blobs &b) { remove(b, "HTM", "FIRST3"); })
        << "information page 3 (HTM FIRST3) is missing";
    QTest::newRow("a missing picture")
        << onBlobs([](Blobs &b) { remove(b, "JPG", "IMAGE4"); })
        << "a window's picture (JPG IMAGE4) is missing";
    QTest::newRow("a missing picture at twice the size")
        << onBlobs([](Blobs &b) { remove(b, "JPG", "IMAGE5@2X"); })
        << "a window's picture (JPG IMAGE5@2X) is missing";
    QTest::newRow("a picture that is no JPEG")
        << onBlobs([](Blobs &b) { bytesOf(b, "JPG", "IMAGE1") = "GIF89a"; })
        << "a window's picture (JPG IMAGE1) is not a JPEG picture";
}

void TestOwnBook::aBookNotAsMadeIsRefused() {
    QFETCH(Change, change);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    const QString made = madeProgram(dir, true, change);
    QVERIFY(!made.isEmpty());
    const support::Scratch runtime(support::Scratch::childProcess);
    const Run run = runWithoutDisplay(made, runtime);
    QCOMPARE(run.exitCode, 1);
    // The message has to open with the made file's path and the exact fault; what may follow on
    // the line is left open.
    QVERIFY2(run.error.startsWith("Qavelund: " + made + ": the book appended to the program is "
                                  "damaged: " + fault),
             qPrintable(run.error));
    // A single line end also rules out a further complaint, such as one about the display, after
    // the fault.
    QCOMPARE(run.error.count(u'\n'), 1);
    QVERIFY(!QFileInfo::exists(runtime.dir())); // nothing staged
}

QTEST_MAIN(TestOwnBook)
#include "tst_ownbook.moc"
