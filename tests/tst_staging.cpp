// Staging through the scratch directory, against a package of our own making: a chapter of a
// known size, one of an exact multiple of the buffer, a corrupt one and a truncated one.

#include "content/error.h"
#include "content/package.h"
#include "content/staging.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// Text that deflate cannot squeeze into one block, so a corruption leaves blocks before it.
QByteArray chapterText(qsizetype size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray text("{\\rtf1\\ansi\\ansicpg1256 ");
    while (text.size() < size - 1)
        text += char('a' + random.bounded(26));
    text += '}';
    return text;
}

QByteArray packed(const QByteArray &text) {
    uLongf size = compressBound(uLong(text.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(out.data()), &size,
              reinterpret_cast<const Bytef *>(text.constData()), uLong(text.size()), 9);
    out.resize(qsizetype(size));
    return out;
}

QByteArray corrupted(QByteArray bytes) {
    for (qsizetype i = bytes.size() * 3 / 4; i < bytes.size() * 3 / 4 + 64; ++i)
        bytes[i] = char(0xFF);
    return bytes;
}

const QByteArray text1 = chapterText(41913, 1);
const QByteArray text2 = chapterText(8192, 2);
const QByteArray text3 = chapterText(300000, 3);
const QByteArray text4 = chapterText(300000, 4);
const QByteArray blob1 = packed(text1);
const QByteArray blob2 = packed(text2);
const QByteArray blob3 = corrupted(packed(text3));
const QByteArray blob4 = packed(text4).left(packed(text4).size() / 2);
const QByteArray blob5 = "not a zlib stream at all";
const QByteArray picture = QByteArray("\xFF\xD8picture bytes\xFF\xD9", 17);

// While set, cutting a file to a length fails as on a failing disk.
bool truncationFails = false;

} // namespace

extern "C" int ftruncate(int fd, off_t length) noexcept {
    if (truncationFails) {
        errno = EIO;
        return -1;
    }
    using Ftruncate = int (*)(int, off_t);
    static const auto real = reinterpret_cast<Ftruncate>(::dlsym(RTLD_NEXT, "ftruncate"));
    return real(fd, length);
}

const PackageEntry packageEntries[] = {
    {"RTF", "TRIAL1", 3073, blob1.constData(), blob1.size()},
    {"RTF", "TRIAL2", 3073, blob2.constData(), blob2.size()},
    {"RTF", "TRIAL3", 3073, blob3.constData(), blob3.size()},
    {"RTF", "TRIAL4", 3073, blob4.constData(), blob4.size()},
    {"RTF", "TRIAL5", 3073, blob5.constData(), blob5.size()},
    {"JPG", "IMAGE1", 3073, picture.constData(), picture.size()},
};
const int packageEntryCount = 6;

class TestStaging : public QObject {
    Q_OBJECT
private slots:
    void init();
    void scratchDirectoryLocation();
    void copyStaging();
    void chapterReads_data();
    void chapterReads();
    void replacesALongerFile();
    void missingChapterLeavesAnEmptyFile();
    void corruptDataKeepsTheBlocksBefore();
    void truncatedStreamEndsQuietly();
    void cannotCreate();
    void refusesAnUnsafeDirectory_data();
    void refusesAnUnsafeDirectory();
    void refusesALinkAtAStagedName();
    void busyFileIsLeftAsItWas();
    void writeFailure();
    void aFileThatCannotBeCutIsAWriteError();
    void deleteIgnoresFailure();

private:
    QByteArray readStaged(const QString &name) {
        QFile f(scratchPath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int openDescriptors() {
        return int(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
    }
    void expectError(const std::function<void()> &staging, const QString &message) {
        const int before = openDescriptors();
        try {
            staging();
            QFAIL("the staging did not fail");
        } catch (const Error &e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(openDescriptors(), before); // every stream closed before the error arrives
    }
    QTemporaryDir m_runtime;
};

void TestStaging::init() {
    QVERIFY(m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    QDir(scratchDirectory()).removeRecursively();
    ::unlink(QFile::encodeName(scratchDirectory()).constData());
    ensureScratchDirectory();
}

void TestStaging::scratchDirectoryLocation() {
    QCOMPARE(scratchDirectory(), m_runtime.path() + "/qavelund");
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(scratchDirectory()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);
    ensureScratchDirectory(); // already there: nothing happens
    qputenv("XDG_RUNTIME_DIR", "relative/dir");
    QCOMPARE(scratchDirectory(), QStringLiteral("/tmp/qavelund-%1").arg(::geteuid()));
    qunsetenv("XDG_RUNTIME_DIR");
    QCOMPARE(scratchDirectory(), QStringLiteral("/tmp/qavelund-%1").arg(::geteuid()));
}

void TestStaging::copyStaging() {
    QCOMPARE(stageCopy("jpg", "image1", "1.jpg"), scratchPath("1.jpg"));
    QCOMPARE(readStaged("1.jpg"), picture);
    struct stat st {};
    ::stat(QFile::encodeName(scratchPath("1.jpg")).constData(), &st);
    QCOMPARE(st.st_mode & 0777, 0600u);
    // The lookup comes before the file: a missing blob creates nothing.
    expectError([] { stageCopy("jpg", "image9", "9.jpg"); }, "Resource image9 not found");
    QVERIFY(!QFile::exists(scratchPath("9.jpg")));
}

void TestStaging::chapterReads_data() {
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("41913 bytes") << 1 << text1;
    QTest::newRow("a multiple of 4096") << 2 << text2;
}

void TestStaging::chapterReads() {
    QFETCH(int, chapter);
    QFETCH(QByteArray, text);
    QList<qsizetype> reads;
    stageChapter(chapter, [&](qsizetype k) { reads << k; });
    QCOMPARE(readStaged("5.rtf"), text);
    QList<qsizetype> expected(text.size() / 4096, 4096);
    if (text.size() % 4096)
        expected << text.size() % 4096;
    expected << 0;
    QCOMPARE(reads, expected);
}

void TestStaging::replacesALongerFile() {
    stageChapter(1); // then a shorter chapter over it
    QCOMPARE(readStaged("5.rtf").size(), text1.size());
    stageChapter(2);
    QCOMPARE(readStaged("5.rtf"), text2);
}

void TestStaging::missingChapterLeavesAnEmptyFile() {
    stageChapter(1);
    expectError([] { stageChapter(13); }, "Resource trial13 not found");
    QVERIFY(QFile::exists(scratchPath("5.rtf")));
    QCOMPARE(readStaged("5.rtf").size(), 0);
}

void TestStaging::corruptDataKeepsTheBlocksBefore() {
    expectError([] { stageChapter(3); }, "error");
    const QByteArray written = readStaged("5.rtf");
    QVERIFY2(written.size() >= 4096, "no block was written before the corruption");
    QVERIFY(written.size() < text3.size());
    QCOMPARE(written.size() % 4096, 0);
    // What came before the damaged stretch is the chapter's own text.
    QVERIFY(text3.startsWith(written.left(written.size() / 2)));
    expectError([] { stageChapter(5); }, "error");
    QCOMPARE(readStaged("5.rtf").size(), 0);
}

void TestStaging::truncatedStreamEndsQuietly() {
    QList<qsizetype> reads;
    stageChapter(4, [&](qsizetype k) { reads << k; });
    const QByteArray written = readStaged("5.rtf");
    QVERIFY(written.size() > 0 && written.size() < text4.size());
    QVERIFY(text4.startsWith(written));
    QCOMPARE(reads.last(), 0);
}

void TestStaging::cannotCreate() {
    QDir(scratchDirectory()).removeRecursively(); // the directory is missing
    expectError([] { stageChapter(1); }, "Cannot create file " + scratchPath("5.rtf"));
    expectError([] { stageCopy("jpg", "image1", "1.jpg"); },
                "Cannot create file " + scratchPath("1.jpg"));
}

void TestStaging::refusesAnUnsafeDirectory_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("open to others") << "mode";
    QTest::newRow("a link to another directory") << "link";
    if (::geteuid() == 0)
        QTest::newRow("owned by another user") << "owner";
}

void TestStaging::refusesAnUnsafeDirectory() {
    QFETCH(QString, fault);
    const QByteArray dir = QFile::encodeName(scratchDirectory());
    QTemporaryDir elsewhere;
    if (fault == "mode") {
        ::chmod(dir.constData(), 0755);
    } else if (fault == "link") {
        ::rmdir(dir.constData());
        ::chmod(QFile::encodeName(elsewhere.path()).constData(), 0700);
        QVERIFY(::symlink(QFile::encodeName(elsewhere.path()).constData(), dir.constData()) == 0);
    } else {
        QVERIFY(::chown(dir.constData(), 65534, 65534) == 0);
    }
    expectError([] { stageChapter(1); }, "Cannot create file " + scratchPath("5.rtf"));
    QVERIFY(QDir(elsewhere.path()).isEmpty());
}

void TestStaging::refusesALinkAtAStagedName() {
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("precious.txt");
    QFile precious(target);
    QVERIFY(precious.open(QIODevice::WriteOnly));
    precious.write("keep me");
    precious.close();
    QVERIFY(QFile::link(target, scratchPath("5.rtf")));
    expectError([] { stageChapter(1); }, "Cannot create file " + scratchPath("5.rtf"));
    QVERIFY(QFile::link(target, scratchPath("1.jpg")));
    expectError([] { stageCopy("jpg", "image1", "1.jpg"); },
                "Cannot create file " + scratchPath("1.jpg"));
    QVERIFY(precious.open(QIODevice::ReadOnly));
    QCOMPARE(precious.readAll(), QByteArray("keep me"));
}

void TestStaging::busyFileIsLeftAsItWas() {
    stageChapter(1);
    const int other = ::open(QFile::encodeName(scratchPath("5.rtf")).constData(), O_RDONLY);
    QVERIFY(other >= 0);
    QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0); // another program holds it without sharing
    expectError([] { stageChapter(2); }, "Cannot create file " + scratchPath("5.rtf"));
    ::close(other);
    QCOMPARE(readStaged("5.rtf"), text1);
}

void TestStaging::writeFailure() {
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 10000; // the disk is "full" after 10000 bytes
    std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    const int before = openDescriptors();
    QString message;
    try {
        stageChapter(1);
    } catch (const Error &e) {
        message = e.message();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    QCOMPARE(message, QStringLiteral("Stream write error"));
    QCOMPARE(openDescriptors(), before);
    QCOMPARE(readStaged("5.rtf"), text1.left(10000));
}

// The old, longer file's tail cannot be cut off: the staging must not report success.
void TestStaging::aFileThatCannotBeCutIsAWriteError() {
    stageChapter(1);
    stageCopy("jpg", "image1", "1.jpg");
    truncationFails = true;
    const auto restore = qScopeGuard([] { truncationFails = false; });
    expectError([] { stageChapter(2); }, "Stream write error");
    expectError([] { stageCopy("jpg", "image1", "1.jpg"); }, "Stream write error");
}

void TestStaging::deleteIgnoresFailure() {
    stageCopy("jpg", "image1", "1.jpg");
    deleteStaged("1.jpg");
    QVERIFY(!QFile::exists(scratchPath("1.jpg")));
    deleteStaged("1.jpg"); // already gone: nothing happens
}

QTEST_GUILESS_MAIN(TestStaging)
#include "tst_staging.moc"
