// SPDX-License-Identifier: MIT
// Staging through the scratch directory, against a package of our own making: a chapter of a
// known size, one of an exact multiple of the buffer, a corrupt one and a truncated one. Run as
// root, the suite has a /tmp of its own (a private mount namespace), so it can plant entries at
// /tmp/qavelund-<uid>, and it can give directories to another user (nobody); run as anyone
// else, it skips those cases.

#include "base/error.h"
#include "content/package.h"
#include "content/staging.h"
#include "base/writeall.h"
#include "support/raised.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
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

constexpr uid_t otherUser = 65534; // nobody

bool isRoot() {
    return ::geteuid() == 0;
}

QByteArray native(const QString &path) {
    return QFile::encodeName(path);
}

mode_t modeOf(const QString &path) {
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

QByteArray contents(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Whatever lies at the name, a link, a file or an empty directory, goes.
void removeEntry(const QByteArray &name) {
    if (::unlink(name.constData()) != 0)
        ::rmdir(name.constData());
}

// The note on stderr when the run stages in a fresh directory named after `fresh`: beside the
// fixed name, unless told otherwise.
QRegularExpression fallbackNote(const QString &fixed, const QString &reason,
                                const QString &fresh = {}) {
    return QRegularExpression(
        QStringLiteral("^The scratch directory %1 cannot be used \\(%2\\); staging in %3\\.\\w{6} "
                       "instead$")
            .arg(QRegularExpression::escape(fixed), QRegularExpression::escape(reason),
                 QRegularExpression::escape(fresh.isEmpty() ? fixed : fresh)));
}

// Where a run goes when its directory takes no files.
QString freshInTmp() {
    return QStringLiteral("/tmp/qavelund-%1").arg(::geteuid());
}

// A second running copy of the program, as far as staging goes: it stages 1.jpg, says where,
// and deletes the file when told to, as closing a page does.
int runSecondCopy() {
    ensureScratchDirectory();
    try {
        stageCopy("jpg", "image1", "1.jpg");
    } catch (const Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%s\n", native(scratchDirectory()).constData());
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 1;
    deleteStaged("1.jpg");
    return 0;
}

// The directory right under /tmp that holds this program's own file (a build tree in a clone
// under /tmp), or nothing.
QByteArray ownTreeInTmp() {
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    const QByteArray path(self, length);
    if (!path.startsWith("/tmp/"))
        return {};
    const qsizetype end = path.indexOf('/', 5);
    return end < 0 ? QByteArray() : path.left(end);
}

// A /tmp of the suite's own: a private mount namespace with a fresh tmpfs there. Root only.
// A build tree under /tmp is mounted back at its place in the new /tmp, so the program still
// finds its own file.
bool takePrivateTmp() {
    if (!isRoot() || ::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    const QByteArray tree = ownTreeInTmp();
    const int kept = tree.isEmpty() ? -1
                                    : ::open_tree(AT_FDCWD, tree.constData(),
                                                  OPEN_TREE_CLONE | OPEN_TREE_CLOEXEC | AT_RECURSIVE);
    if (!tree.isEmpty() && kept < 0)
        return false;
    const auto closeKept = qScopeGuard([kept] { if (kept >= 0) ::close(kept); });
    if (::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0)
        return false;
    return kept < 0 || (::mkdir(tree.constData(), 0755) == 0 &&
                        ::move_mount(kept, "", AT_FDCWD, tree.constData(),
                                     MOVE_MOUNT_F_EMPTY_PATH) == 0);
}

QtMessageHandler testHandler = nullptr;

// Lets every message through but the notes on staging beside the fixed name, which a race
// brings by the hundred.
void withoutFallbackNotes(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (!text.startsWith(QLatin1String("The scratch directory ")))
        testHandler(type, context, text);
}

} // namespace

const PackageEntry packageEntries[] = {
    {"RTF", "TRIAL1", 3073, blob1.constData(), blob1.size()},
    {"RTF", "TRIAL2", 3073, blob2.constData(), blob2.size()},
    {"RTF", "TRIAL3", 3073, blob3.constData(), blob3.size()},
    {"RTF", "TRIAL4", 3073, blob4.constData(), blob4.size()},
    {"RTF", "TRIAL5", 3073, blob5.constData(), blob5.size()},
    {"JPG", "IMAGE1", 3073, picture.constData(), picture.size()},
};
const int packageEntryCount = 6;
const PackageEntry pictures2xEntries[] = {
    {"JPG", "IMAGE1@2X", 3073, picture.constData(), picture.size()},
};
const int pictures2xEntryCount = 1;

class TestStaging : public QObject {
    Q_OBJECT
public:
    explicit TestStaging(bool privateTmp) : m_privateTmp(privateTmp) {}

private slots:
    void init();
    void scratchDirectoryLocation_data();
    void scratchDirectoryLocation();
    void copyStaging();
    void chapterReads_data();
    void chapterReads();
    void replacesALongerFile();
    void aReplacedFileIsANewFile();
    void missingChapterLeavesAnEmptyFile();
    void corruptDataKeepsTheBlocksBefore();
    void truncatedStreamEndsQuietly();
    void cannotCreate();
    void leavesAWidenedOrCrowdedDirectory_data();
    void leavesAWidenedOrCrowdedDirectory();
    void refusesAnUnsafeDirectory_data();
    void refusesAnUnsafeDirectory();
    void fallsBackBesideAnUnusableName_data();
    void fallsBackBesideAnUnusableName();
    void aSwappedDirectoryNeverLeadsOutside();
    void replacesAnEntryInTheWay_data();
    void replacesAnEntryInTheWay();
    void aStagedUseReadsWhatItWrote();
    void replacesAHardLinkAtAStagedName();
    void busyFileIsLeftAsItWas();
    void twoCopiesStageApart();
    void movesOnFromADirectoryThatTakesNoFiles_data();
    void movesOnFromADirectoryThatTakesNoFiles();
    void aStagedUseReadsBackWhatItStaged();
    void readingBackRefusesWhatIsNoPlainFile_data();
    void readingBackRefusesWhatIsNoPlainFile();
    void aDirectoryRenamedAwayIsStillTheOneUsed();
    void writeFailure();
    void writesGoOnAfterSignals();
    void deleteIgnoresFailure();
    void aStagedUseDeletesByItsRow_data();
    void aStagedUseDeletesByItsRow();

private:
    QByteArray readStaged(const QString &name) { return contents(scratchPath(name)); }
    int openDescriptors() {
        return int(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
    }
    void expectError(const std::function<void()> &staging, const QString &message) {
        const int before = openDescriptors();
        QCOMPARE(raised(staging), message);
        QCOMPARE(openDescriptors(), before); // every stream closed before the error arrives
    }
    // Removes the directory held, so that the name follows the environment again.
    void removeScratchDirectory() {
        const QString dir = scratchDirectory();
        if (!QFileInfo(dir).isSymLink())
            QDir(dir).removeRecursively();
        ::unlink(native(dir).constData());
    }
    QTemporaryDir m_runtime;
    const bool m_privateTmp;
};

void TestStaging::init() {
    QVERIFY(m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", native(m_runtime.path()));
    removeScratchDirectory();
    ensureScratchDirectory();
}

void TestStaging::scratchDirectoryLocation_data() {
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the user's private runtime directory") << "private" << true;
    QTest::newRow("a relative path") << "relative" << false;
    QTest::newRow("unset") << "unset" << false;
    QTest::newRow("a runtime directory open to others") << "0755" << false;
    QTest::newRow("a file") << "file" << false;
    QTest::newRow("another user's runtime directory") << "other" << false;
}

void TestStaging::scratchDirectoryLocation() {
    QFETCH(QString, runtime);
    QFETCH(bool, accepted);
    if (runtime == "other" && !isRoot())
        QSKIP("needs root to give a directory to another user");
    removeScratchDirectory();
    QTemporaryDir other;
    if (runtime == "relative") {
        qputenv("XDG_RUNTIME_DIR", "relative/dir");
    } else if (runtime == "unset") {
        qunsetenv("XDG_RUNTIME_DIR");
    } else if (runtime == "0755") {
        QCOMPARE(::chmod(native(other.path()).constData(), 0755), 0);
        qputenv("XDG_RUNTIME_DIR", native(other.path()));
    } else if (runtime == "file") {
        writeFile(other.filePath("runtime"), "a file");
        qputenv("XDG_RUNTIME_DIR", native(other.filePath("runtime")));
    } else if (runtime == "other") {
        QCOMPARE(::chown(native(other.path()).constData(), otherUser, otherUser), 0);
        qputenv("XDG_RUNTIME_DIR", native(other.path()));
    }
    const QString expected = accepted ? m_runtime.path() + "/qavelund"
                                      : QStringLiteral("/tmp/qavelund-%1").arg(::geteuid());
    QCOMPARE(scratchDirectory(), expected);
    if (accepted) {
        ensureScratchDirectory();
        QCOMPARE(modeOf(scratchDirectory()), mode_t(0700));
        ensureScratchDirectory(); // already there: nothing happens
        QCOMPARE(scratchDirectory(), expected);
    }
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

// A control that still has the old file open goes on reading the old chapter: the staging made
// a new file and never wrote the old one.
void TestStaging::aReplacedFileIsANewFile() {
    stageChapter(1);
    QFile old(scratchPath("5.rtf"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    stageChapter(2);
    QCOMPARE(old.readAll(), text1);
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

void TestStaging::leavesAWidenedOrCrowdedDirectory_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    const QString open = "it is open to other users";
    const QString crowded = "it holds entries of another user";
    QTest::newRow("made 0755 before the run") << "0755" << open;
    QTest::newRow("widened to 0777 while held") << "held 0777" << open;
    QTest::newRow("another user's read-only file") << "read-only" << crowded;
    QTest::newRow("another user's FIFO") << "fifo" << crowded;
    QTest::newRow("another user's 0555 directory") << "directory" << crowded;
}

// A directory of the user's own that others could write into, or that holds what another user
// put there while it was open, is left as it is: the run stages in a fresh one beside it and
// says why.
void TestStaging::leavesAWidenedOrCrowdedDirectory() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    const bool foreign = fault != "0755" && fault != "held 0777";
    if (foreign && !isRoot())
        QSKIP("needs root to make an entry of another user");
    removeScratchDirectory(); // a directory taken by an earlier row
    const QString fixed = scratchDirectory();
    const QByteArray name = native(fixed);
    // Whatever happens, the next test finds the fixed name held and fresh.
    const auto cleanup = qScopeGuard([this] {
        removeScratchDirectory();
        removeScratchDirectory();
        ensureScratchDirectory();
    });
    removeScratchDirectory();
    if (fault == "held 0777") {
        ensureScratchDirectory();
        QCOMPARE(scratchDirectory(), fixed);
        QCOMPARE(::chmod(name.constData(), 0777), 0);
        expectError([] { stageChapter(1); }, "Cannot create file " + scratchPath("5.rtf"));
    } else {
        QCOMPARE(::mkdir(name.constData(), 0700), 0);
        const QByteArray planted = native(fixed + "/5.rtf");
        if (fault == "0755") {
            QCOMPARE(::chmod(name.constData(), 0755), 0);
        } else if (fault == "read-only") {
            writeFile(fixed + "/5.rtf", "planted");
            QCOMPARE(::chmod(planted.constData(), 0444), 0);
        } else if (fault == "fifo") {
            QCOMPARE(::mkfifo(planted.constData(), 0666), 0);
        } else {
            QCOMPARE(::mkdir(planted.constData(), 0555), 0);
        }
        if (foreign)
            QCOMPARE(::lchown(planted.constData(), otherUser, otherUser), 0);
    }
    const mode_t before = modeOf(fixed);
    QTest::ignoreMessage(QtWarningMsg, fallbackNote(fixed, reason));
    ensureScratchDirectory();
    const QString used = scratchDirectory();
    QVERIFY2(used.startsWith(fixed + "."), qPrintable(used));
    QCOMPARE(stageChapter(1), used + "/5.rtf");
    QCOMPARE(readStaged("5.rtf"), text1);
    QCOMPARE(modeOf(fixed), before); // left as it was
    if (fault == "read-only")
        QCOMPARE(contents(fixed + "/5.rtf"), QByteArray("planted"));
}

void TestStaging::refusesAnUnsafeDirectory_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("replaced by a link to another directory") << "link"
                                                             << "it is a symbolic link";
    QTest::newRow("given to another user") << "owner"
                                           << "it belongs to another user";
}

// The directory held goes bad while the program runs: the staging fails, and the next making
// sure of the directory takes one of the run's own beside it.
void TestStaging::refusesAnUnsafeDirectory() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    if (fault == "owner" && !isRoot())
        QSKIP("needs root to give a directory to another user");
    const QString fixed = scratchDirectory();
    const QByteArray name = native(fixed);
    QTemporaryDir elsewhere;
    const auto cleanup = qScopeGuard([&] { removeEntry(name); });
    if (fault == "link") {
        QCOMPARE(::rmdir(name.constData()), 0);
        QCOMPARE(::symlink(native(elsewhere.path()).constData(), name.constData()), 0);
    } else {
        QCOMPARE(::chown(name.constData(), otherUser, otherUser), 0);
    }
    expectError([] { stageChapter(1); }, "Cannot create file " + scratchPath("5.rtf"));
    QTest::ignoreMessage(QtWarningMsg, fallbackNote(fixed, reason));
    ensureScratchDirectory();
    QVERIFY2(scratchDirectory().startsWith(fixed + "."), qPrintable(scratchDirectory()));
    QCOMPARE(stageChapter(1), scratchPath("5.rtf"));
    QCOMPARE(readStaged("5.rtf"), text1);
    QVERIFY(QDir(elsewhere.path()).isEmpty());
    QVERIFY(QDir(fixed).isEmpty());
}

void TestStaging::fallsBackBesideAnUnusableName_data() {
    QTest::addColumn<bool>("inTmp");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("reason");
    for (const bool inTmp : {false, true}) {
        const auto row = [inTmp](const char *what, const char *entry, const char *reason) {
            QTest::addRow("%s: %s", inTmp ? "/tmp" : "runtime", what)
                << inTmp << QString(entry) << QString(reason);
        };
        row("a link to a directory", "link", "it is a symbolic link");
        row("a dangling link", "dangling", "it is a symbolic link");
        row("a file", "file", "it is not a directory");
        row("another user's directory", "other", "it belongs to another user");
        row("another user's directory open to all", "other 0777", "it belongs to another user");
    }
}

// Someone planted an entry at the fixed name before the run, one the user cannot remove (not
// theirs, in a sticky /tmp): the run stages in a fresh directory beside it and says why.
void TestStaging::fallsBackBesideAnUnusableName() {
    QFETCH(bool, inTmp);
    QFETCH(QString, entry);
    QFETCH(QString, reason);
    if (inTmp && !m_privateTmp)
        QSKIP("needs root, for a /tmp of the suite's own");
    if (entry.startsWith("other") && !isRoot())
        QSKIP("needs root to make a directory of another user");
    removeScratchDirectory();
    if (inTmp)
        qunsetenv("XDG_RUNTIME_DIR");
    const QString fixed = scratchDirectory();
    const QByteArray name = native(fixed);
    QTemporaryDir elsewhere;
    const auto cleanup = qScopeGuard([&] { removeEntry(name); });
    if (entry == "link") {
        QCOMPARE(::symlink(native(elsewhere.path()).constData(), name.constData()), 0);
    } else if (entry == "dangling") {
        QCOMPARE(::symlink(native(elsewhere.filePath("none")).constData(), name.constData()), 0);
    } else if (entry == "file") {
        writeFile(fixed, "planted");
    } else {
        QCOMPARE(::mkdir(name.constData(), 0700), 0);
        QCOMPARE(::chmod(name.constData(), entry == "other" ? 0700 : 0777), 0);
        QCOMPARE(::chown(name.constData(), otherUser, otherUser), 0);
    }
    QTest::ignoreMessage(QtWarningMsg, fallbackNote(fixed, reason));
    ensureScratchDirectory();
    const QString used = scratchDirectory();
    QVERIFY2(used.startsWith(fixed + "."), qPrintable(used));
    QCOMPARE(modeOf(used), mode_t(0700));
    QCOMPARE(stageCopy("jpg", "image1", "1.jpg"), used + "/1.jpg");
    QCOMPARE(readStaged("1.jpg"), picture);
    deleteStaged("1.jpg");
    QVERIFY(!QFile::exists(used + "/1.jpg"));
    // The planted entry is as it was.
    QVERIFY(QDir(elsewhere.path()).isEmpty());
    if (entry == "file")
        QCOMPARE(contents(fixed), QByteArray("planted"));
    if (entry.startsWith("other")) {
        QVERIFY(QDir(fixed).isEmpty());
        QCOMPARE(QFileInfo(fixed).ownerId(), otherUser);
    }
}

// Where the runtime directory lies in a directory that someone else can write, they can swap
// the scratch directory's name for a link to a directory of the user's at any moment. Staging
// against a swapper running flat out never writes or deletes a file there.
void TestStaging::aSwappedDirectoryNeverLeadsOutside() {
    QTemporaryDir outside; // the user's own files, in a directory of mode 0700 like ours
    writeFile(outside.filePath("1.jpg"), "mine: a picture");
    writeFile(outside.filePath("5.rtf"), "mine: a document");
    const QByteArray fixed = native(scratchDirectory());
    const QByteArray target = native(outside.path());
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        while (!stop) {
            ::rmdir(fixed.constData());
            ::symlink(target.constData(), fixed.constData());
            sched_yield();
            ::unlink(fixed.constData());
            ::mkdir(fixed.constData(), 0700);
            sched_yield();
        }
    });
    testHandler = qInstallMessageHandler(withoutFallbackNotes);
    int staged = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < 20000 && clock.elapsed() < 3000; ++round) {
        ensureScratchDirectory();
        try {
            stageCopy("jpg", "image1", "1.jpg");
            stageChapter(2);
            ++staged;
        } catch (const Error &) {
            // the directory went away under the staging: fine, so long as nothing leaked
        }
        deleteStaged("1.jpg");
        deleteStaged("5.rtf");
        ::rmdir(native(scratchDirectory()).constData()); // the next round starts anew
    }
    stop = true;
    swapper.join();
    qInstallMessageHandler(testHandler);
    removeEntry(fixed);
    for (const QString &left : QDir(m_runtime.path()).entryList({"qavelund.*"}, QDir::Dirs))
        QDir(m_runtime.filePath(left)).removeRecursively();
    QVERIFY(staged > 0);
    QCOMPARE(QDir(outside.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList({"1.jpg", "5.rtf"}));
    QCOMPARE(contents(outside.filePath("1.jpg")), QByteArray("mine: a picture"));
    QCOMPARE(contents(outside.filePath("5.rtf")), QByteArray("mine: a document"));
}

// An entry of the user's own in the way of a staged name, as a crash or another tool may leave
// one: it goes (a link as a link, what it points at untouched) and the staging is made; a
// directory that holds entries stays, and the run moves on to a fresh directory.
void TestStaging::replacesAnEntryInTheWay_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("movesOn");
    QTest::newRow("a link to a file of the user's") << "link" << false;
    QTest::newRow("a dangling link") << "dangling" << false;
    QTest::newRow("a FIFO") << "fifo" << false;
    QTest::newRow("an empty directory") << "directory" << false;
    QTest::newRow("a directory holding a file") << "full directory" << true;
}

void TestStaging::replacesAnEntryInTheWay() {
    QFETCH(QString, entry);
    QFETCH(bool, movesOn);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("precious.txt");
    writeFile(target, "keep me");
    const QString fixed = scratchDirectory();
    for (const char *name : {"5.rtf", "1.jpg"}) {
        const QByteArray at = native(scratchPath(QString::fromLatin1(name)));
        if (entry == "link")
            QCOMPARE(::symlink(native(target).constData(), at.constData()), 0);
        else if (entry == "dangling")
            QCOMPARE(::symlink("/nonexistent/qavelund", at.constData()), 0);
        else if (entry == "fifo")
            QCOMPARE(::mkfifo(at.constData(), 0600), 0);
        else
            QCOMPARE(::mkdir(at.constData(), 0700), 0);
        if (entry == "full directory")
            writeFile(QFile::decodeName(at) + "/inside", "ours");
    }
    if (movesOn)
        QTest::ignoreMessage(QtWarningMsg,
                             fallbackNote(fixed, "an entry in the way of a file cannot be removed",
                                          freshInTmp()));
    stageChapter(1);
    stageCopy("jpg", "image1", "1.jpg");
    QCOMPARE(readStaged("5.rtf"), text1);
    QCOMPARE(readStaged("1.jpg"), picture);
    QCOMPARE(scratchDirectory() != fixed, movesOn);
    QCOMPARE(contents(target), QByteArray("keep me"));
    if (movesOn) {
        QCOMPARE(contents(fixed + "/5.rtf/inside"), QByteArray("ours")); // left as it was
        releaseScratchDirectory();
    }
}

// A racer of the same user puts files of its own at the staged name again and again: what the
// consumer gets is always what the staging wrote, never the racer's file.
void TestStaging::aStagedUseReadsWhatItWrote() {
    std::atomic<bool> done{false};
    const QByteArray dir = native(scratchDirectory());
    std::thread racer([&] {
        const QByteArray spare = dir + "/racer";
        const QByteArray name = dir + "/5.rtf";
        while (!done) {
            const int fd = ::open(spare.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                (void)!::write(fd, "racer", 5);
                ::close(fd);
                ::rename(spare.constData(), name.constData());
            }
        }
    });
    int read = 0;
    QByteArray wrong;
    for (int i = 0; i < 5000; ++i) {
        try {
            const StagedUse use(staged::chapterKept(2));
            ++read;
            if (use.bytes() != text2)
                wrong = use.bytes().left(40);
        } catch (const Error &) {
            // the racer's file stood at the name as the staging made its own
        }
    }
    done = true;
    racer.join();
    QVERIFY(read > 0);
    QCOMPARE(wrong, QByteArray());
}

void TestStaging::replacesAHardLinkAtAStagedName() {
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("precious.txt");
    writeFile(target, "keep me");
    QCOMPARE(::link(native(target).constData(), native(scratchPath("5.rtf")).constData()), 0);
    QCOMPARE(::link(native(target).constData(), native(scratchPath("1.jpg")).constData()), 0);
    stageChapter(1);
    stageCopy("jpg", "image1", "1.jpg");
    QCOMPARE(readStaged("5.rtf"), text1);
    QCOMPARE(readStaged("1.jpg"), picture);
    QCOMPARE(contents(target), QByteArray("keep me"));
    struct stat st {};
    QCOMPARE(::stat(native(target).constData(), &st), 0);
    QCOMPARE(st.st_nlink, nlink_t(1)); // both staged names are files of their own now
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

// A second copy of the program shows the same page and closes it while this one still shows
// its own: each has its staged files to itself, and the second's directory goes when it ends.
void TestStaging::twoCopiesStageApart() {
    QCOMPARE(stageCopy("jpg", "image1", "1.jpg"), scratchPath("1.jpg"));
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QAVELUND_STAGING_COPY", "1");
    other.setProcessEnvironment(env);
    other.start("/proc/self/exe"); // this very program, wherever its file lies
    QVERIFY(other.waitForStarted(30000));
    QTRY_VERIFY_WITH_TIMEOUT(other.canReadLine() || other.state() != QProcess::Running, 30000);
    const QString theirs = QFile::decodeName(other.readLine().trimmed());
    QVERIFY2(theirs.startsWith(scratchDirectory() + "."), qPrintable(theirs));
    QCOMPARE(contents(theirs + "/1.jpg"), picture);
    other.write("closed\n");
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(30000));
    QCOMPARE(other.exitCode(), 0);
    QVERIFY(QString::fromLocal8Bit(other.readAllStandardError().trimmed())
                .contains(fallbackNote(scratchDirectory(),
                                       "another running copy of the program uses it")));
    QCOMPARE(readStaged("1.jpg"), picture); // their closing left this copy's page alone
    QVERIFY(!QFileInfo::exists(theirs));
}

void TestStaging::movesOnFromADirectoryThatTakesNoFiles_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full") << "full" << "it is full";
    QTest::newRow("read-only, the directory made before") << "read-only" << "it is read-only";
    QTest::newRow("read-only, no directory yet") << "read-only, none" << "it is read-only";
    QTest::newRow("without write access") << "0500" << "it is read-only";
}

// A runtime directory without room, or one that cannot be written, while /tmp can: the run
// leaves it as it is, says so once and stages in a fresh directory of its own in /tmp; the
// staging that met the fault is made there, whole.
void TestStaging::movesOnFromADirectoryThatTakesNoFiles() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    const bool mounted = fault != "0500";
    if (mounted && !m_privateTmp)
        QSKIP("needs root, to mount a small or a read-only file system");
    if (!mounted && isRoot())
        QSKIP("root writes into a directory whatever its mode");
    QTemporaryDir runtime;
    const QByteArray mountPoint = native(runtime.path());
    if (mounted)
        QCOMPARE(::mount("tmpfs", mountPoint.constData(), "tmpfs",
                         fault == "read-only, none" ? MS_RDONLY : 0,
                         fault == "full" ? "size=16k,mode=0700" : "mode=0700"),
                 0);
    removeScratchDirectory();
    qputenv("XDG_RUNTIME_DIR", mountPoint);
    const QString fixed = scratchDirectory();
    const auto cleanup = qScopeGuard([&] {
        ::chmod(native(fixed).constData(), 0700);
        removeScratchDirectory();
        if (mounted)
            ::umount2(mountPoint.constData(), MNT_DETACH);
        qputenv("XDG_RUNTIME_DIR", native(m_runtime.path()));
        ensureScratchDirectory();
    });
    QCOMPARE(fixed, runtime.path() + "/qavelund");
    if (fault != "read-only, none") {
        ensureScratchDirectory();
        QCOMPARE(scratchDirectory(), fixed);
    }
    if (fault == "read-only")
        QCOMPARE(::mount(nullptr, mountPoint.constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                         "mode=0700"),
                 0);
    if (fault == "0500")
        QCOMPARE(::chmod(native(fixed).constData(), 0500), 0);
    QTest::ignoreMessage(QtWarningMsg, fallbackNote(fixed, reason, freshInTmp()));
    QTest::failOnWarning(QRegularExpression("^The scratch directory "));
    ensureScratchDirectory();
    const QString staged = stageChapter(1);
    const QString used = scratchDirectory();
    QVERIFY2(used.startsWith(freshInTmp() + "."), qPrintable(used));
    QCOMPARE(staged, used + "/5.rtf");
    QCOMPARE(readStaged("5.rtf"), text1);
    // Nothing of the staging is left where it could not be made.
    if (fault == "read-only, none")
        QVERIFY(!QFileInfo::exists(fixed));
    else
        QVERIFY(QDir(fixed).isEmpty());
    // The run stays where it went, without a word more.
    ensureScratchDirectory();
    QCOMPARE(stageCopy("jpg", "image1", "1.jpg"), used + "/1.jpg");
}

void TestStaging::aStagedUseReadsBackWhatItStaged() {
    const StagedUse chapter(staged::chapterKept(1));
    QCOMPARE(chapter.bytes(), text1);
    const StagedUse background(staged::picture("image1"));
    QCOMPARE(background.bytes(), picture);
}

void TestStaging::readingBackRefusesWhatIsNoPlainFile_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("a FIFO no one writes") << "fifo";
    QTest::newRow("a link to the user's own file") << "link";
    QTest::newRow("a directory") << "directory";
    QTest::newRow("nothing") << "none";
    QTest::newRow("a name that leads out of the directory") << "outside";
}

// What stands at a staged name by the time it is read back, if it is no plain file of the
// directory, is refused before a byte is read: a link is not followed, a FIFO not waited on.
void TestStaging::readingBackRefusesWhatIsNoPlainFile() {
    QFETCH(QString, entry);
    QTemporaryDir elsewhere;
    const QString mine = elsewhere.filePath("mine.txt");
    writeFile(mine, "the user's own file");
    writeFile(m_runtime.filePath("outside.txt"), "the user's own file");
    const QString name = entry == "outside" ? "../outside.txt" : "5.rtf";
    const QByteArray at = native(scratchPath("5.rtf"));
    if (entry == "fifo")
        QCOMPARE(::mkfifo(at.constData(), 0600), 0);
    else if (entry == "link")
        QCOMPARE(::symlink(native(mine).constData(), at.constData()), 0);
    else if (entry == "directory")
        QCOMPARE(::mkdir(at.constData(), 0700), 0);
    const auto cleanup = qScopeGuard([&] { removeEntry(at); });
    // Were the read to wait for the FIFO's writer, one comes after a while and writes, so the
    // wait ends and shows.
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    bool waited = false;
    std::thread writer;
    if (entry == "fifo") {
        writer = std::thread([&] {
            std::unique_lock lock(mutex);
            if (returned.wait_for(lock, std::chrono::seconds(20), [&] { return done; }))
                return;
            waited = true;
            const int fd = ::open(at.constData(), O_WRONLY);
            writeAll(fd, "planted", 7);
            ::close(fd);
        });
    }
    const int before = openDescriptors();
    const QString message = raised([&] { ::readStaged(name); });
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    returned.notify_all();
    if (writer.joinable())
        writer.join();
    QVERIFY(!waited);
    QCOMPARE(message, "Cannot open file " + scratchPath(name));
    QCOMPARE(openDescriptors(), before);
}

// Someone renames the directory away and puts one of their own in its place: the run goes on
// staging into, reading back from and deleting in the directory it holds, and never touches
// what stands at the name now.
void TestStaging::aDirectoryRenamedAwayIsStillTheOneUsed() {
    const QString fixed = scratchDirectory();
    const QString away = fixed + ".away";
    QCOMPARE(::rename(native(fixed).constData(), native(away).constData()), 0);
    QCOMPARE(::mkdir(native(fixed).constData(), 0700), 0);
    writeFile(fixed + "/5.rtf", "planted");
    writeFile(fixed + "/1.jpg", "planted");
    const auto cleanup = qScopeGuard([&] {
        QDir(away).removeRecursively(); // the directory held goes: the next test starts anew
        QDir(fixed).removeRecursively();
    });
    {
        const StagedUse chapter(staged::chapterKept(1));
        QCOMPARE(chapter.bytes(), text1);
        const StagedUse background(staged::picture("image1"));
        QCOMPARE(background.bytes(), picture);
        QCOMPARE(contents(away + "/1.jpg"), picture);
    }
    QVERIFY(!QFileInfo::exists(away + "/1.jpg")); // deleted where it was made
    QCOMPARE(contents(away + "/5.rtf"), text1);    // kept, as its row says
    QCOMPARE(contents(fixed + "/5.rtf"), QByteArray("planted"));
    QCOMPARE(contents(fixed + "/1.jpg"), QByteArray("planted"));
}

void TestStaging::writeFailure() {
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 10000; // the disk is "full" after 10000 bytes
    std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    const int before = openDescriptors();
    const QString message = raised([] { stageChapter(1); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    QCOMPARE(message, QStringLiteral("Stream write error"));
    QCOMPARE(openDescriptors(), before);
    QCOMPARE(readStaged("5.rtf"), text1.left(10000));
}

// A pipe that a slow reader drains, and a timer signal every millisecond whose handler does not
// restart calls: the writes are cut short and interrupted over and over, and all bytes arrive.
void TestStaging::writesGoOnAfterSignals() {
    int pipe[2];
    QCOMPARE(::pipe(pipe), 0);
    const QByteArray data = chapterText(2 << 20, 5);
    QByteArray received;
    std::thread reader([&] {
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &alarm, nullptr); // the signals go to the writer
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
            received.append(buffer, n);
            ::usleep(50);
        }
    });
    struct sigaction interrupt {
    }, saved{};
    interrupt.sa_handler = [](int) {};
    ::sigaction(SIGALRM, &interrupt, &saved);
    const itimerval every{{0, 1000}, {0, 1000}}, off{};
    ::setitimer(ITIMER_REAL, &every, nullptr);
    const bool written = writeAll(pipe[1], data.constData(), data.size());
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &saved, nullptr);
    ::close(pipe[1]);
    reader.join();
    ::close(pipe[0]);
    QVERIFY(written);
    QCOMPARE(received.size(), data.size());
    QVERIFY(received == data);
}

void TestStaging::deleteIgnoresFailure() {
    stageCopy("jpg", "image1", "1.jpg");
    deleteStaged("1.jpg");
    QVERIFY(!QFile::exists(scratchPath("1.jpg")));
    deleteStaged("1.jpg"); // already gone: nothing happens
}

void TestStaging::aStagedUseDeletesByItsRow_data() {
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("failing");
    QTest::addColumn<bool>("left");
    QTest::newRow("used: deleted") << false << false << false;
    QTest::newRow("a failing use: left as it was") << false << true << true;
    QTest::newRow("a kept row: left") << true << false << true;
}

// The handle deletes its file when it goes, as its row says; a use that fails leaves the file.
void TestStaging::aStagedUseDeletesByItsRow() {
    QFETCH(bool, kept);
    QFETCH(bool, failing);
    QFETCH(bool, left);
    ensureScratchDirectory();
    QString path;
    try {
        const StagedUse chapter(kept ? staged::chapterKept(1) : staged::chapterToShow(1));
        path = chapter.path();
        QVERIFY(QFile::exists(path));
        if (failing)
            throw Error(QStringLiteral("Failed to Load Stream"));
    } catch (const Error &) {
        QVERIFY(failing);
    }
    QCOMPARE(path, scratchPath(staged::chapterFile()));
    QCOMPARE(QFile::exists(path), left);
    // The run's end takes what a failure kept of a row that deletes its file; a row that keeps
    // its file keeps it.
    releaseScratchDirectory();
    QCOMPARE(QFile::exists(path), kept);
}

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsSet("QAVELUND_STAGING_COPY"))
        return runSecondCopy();
    const bool privateTmp = takePrivateTmp();
    QCoreApplication app(argc, argv);
    TestStaging test(privateTmp);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_staging.moc"
