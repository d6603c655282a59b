// SPDX-License-Identifier: MIT
// The reader's model off screen: the book's identity from its package, one store per book in a
// configuration directory of the test's own, unknown keys kept, stores that cannot be trusted
// ignored, the older place file taken over once, nothing waited on and nothing emptied.

#include "content/bookname.h"
#include "content/ownpackage.h"
#include "reader/bookidentity.h"
#include "reader/marks.h"
#include "reader/palette.h"
#include "reader/readerstore.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

BookIdentity made(const QString &title, const QString &author, const QString &edition) {
    return {false, title, author, edition};
}

// The edition is the package checksum in eight hex digits, the leading zero kept:
// identityOfAPackage sets 0x0badf00d and expects this text.
const BookIdentity coast = made(QStringLiteral("دفتر الساحل"), QStringLiteral("سلمى الرملي"),
                                QStringLiteral("0badf00d"));

// A file that cannot be opened reads as empty, so a test that compares two reads must first see
// that the bytes are not empty.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the missing directories first, so a test can put bytes at a store's name before any store
// was saved. A failed check in here ends this helper alone; the calling test runs on, already
// marked as failed.
void writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Bytes that do not parse give an empty object, so a later value() is undefined and the comparison
// fails rather than crashes.
QJsonObject json(const QString &path) {
    return QJsonDocument::fromJson(readAll(path)).object();
}

// A store as this program writes it for `book`, with `place` as its place section.
QByteArray storeBytes(const BookIdentity &book, const QJsonObject &place) {
    // The store is saved once so that its header and book section come from the program itself;
    // only the place is then put in by hand, which lets a row hold values setPlace could not
    // express, such as a string for a chapter. The saved file stays on disk at the book's name, so
    // a caller that needs that name free must remove it.
    ReaderStore store = ReaderStore::open(book);
    store.save();
    QJsonObject root = json(ReaderStore::fileOf(book));
    root.insert("place", place);
    return QJsonDocument(root).toJson();
}

// Opens the store anew, so the answer comes from the disk and not from an object a test still
// holds.
std::optional<ReaderPlace> placeOf(const BookIdentity &book) {
    return ReaderStore::open(book).place();
}

// Opens before it sets, so the other sections of a store already there are carried into the save.
void keep(const BookIdentity &book, const ReaderPlace &place) {
    ReaderStore store = ReaderStore::open(book);
    store.setPlace(place);
    QVERIFY(store.save());
}

// The directory's entries but the store's own, to see that no temporary file is left.
QStringList entriesBeside(const QString &store) {
    // Hidden and System are needed to see dot files, FIFOs and broken links, which a plain listing
    // leaves out; a leftover temporary file could be one of these.
    QStringList entries = QFileInfo(store).dir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                          QDir::System | QDir::Hidden);
    entries.removeAll(QFileInfo(store).fileName());
    return entries;
}

} // namespace

// Lets the test tables carry these types through addColumn and QFETCH. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(BookIdentity)

Q_DECLARE_METATYPE(ReadingSettings)

class TestReaderStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void identityOfAPackage_data();
    void identityOfAPackage();
    void booksKeepStoresApart_data();
    void booksKeepStoresApart();
    void aNewEditionFindsItsStore();
    void unknownKeysAreKept();
    void aStoreNotToTrustIsIgnored_data();
    void aStoreNotToTrustIsIgnored();
    void nothingButAPlainFileIsOpened_data();
    void nothingButAPlainFileIsOpened();
    void theOldPlaceIsTakenOverOnce_data();
    void theOldPlaceIsTakenOverOnce();
    void aFullDiskKeepsTheStore_data();
    void aFullDiskKeepsTheStore();
    void theThemeKept();
    void readingSettingsKept();
    void unknownSettingsFallBack_data();
    void unknownSettingsFallBack();
    void theReadingWindowKept_data();
    void theReadingWindowKept();
    void marksKeptWithWhatTheyDoNotKnow();
    void aNewEditionKeepsItsMarks();

private:
    // Optional, so that init can make a new directory for each run and cleanup can delete it
    // before the next.
    std::optional<QTemporaryDir> m_config;
};

// Qt Test calls this before each test function and again before each data row, so a store written
// by one row is not there for the next. The variable is set before the test opens a store, since
// the store's path lies under it.
void TestReaderStore::init() {
    m_config.emplace();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
}

void TestReaderStore::cleanup() {
    m_config.reset();
}

void TestReaderStore::identityOfAPackage_data() {
    QTest::addColumn<bool>("appended");
    QTest::addColumn<QByteArray>("name"); // the book's name blob; none without
    QTest::addColumn<BookIdentity>("expected");
    // Built with the library's own writer, so the row also shows that what is written as a name is
    // read back as the same title and author.
    const QByteArray coastName = blob::bookNameBytes({coast.title, coast.author});
    QTest::newRow("the built-in book") << false << QByteArray() << BookIdentity{};
    QTest::newRow("a made book") << true << coastName << coast;
    QTest::newRow("made by an older maker, without its name")
        << true << QByteArray() << made({}, {}, coast.edition);
    // A name that breaks the form costs the book its title and author but not its identity: the
    // edition alone is left to know it by, as for a book without a name blob.
    QTest::newRow("a name of three lines")
        << true << QByteArray("a\nb\nc\n") << made({}, {}, coast.edition);
    QTest::newRow("a name without a title")
        << true << QByteArray("\nb\n") << made({}, {}, coast.edition);
    // The byte 0xff occurs nowhere in valid UTF-8, so the two lines are well formed but their text
    // is not.
    QTest::newRow("a name that is not UTF-8")
        << true << QByteArray("\xff\xfe\nb\n") << made({}, {}, coast.edition);
}

void TestReaderStore::identityOfAPackage() {
    QFETCH(bool, appended);
    QFETCH(QByteArray, name);
    QFETCH(BookIdentity, expected);
    FilePackage package;
    package.appended = appended;
    package.checksum = 0x0badf00d;
    package.blobs.push_back({"TXT", "TEXT1", 3073, "x", 1});
    // An empty name stands for a package without the BOOK blob. The blob gets a pointer and a
    // length, and name lives until the end of the test, longer than the package's use.
    if (!name.isEmpty())
        package.blobs.push_back({"TXT", "BOOK", 3073, name.constData(), name.size()});
    // The checksum is set in every row, the built-in one too, where the expected identity is still
    // the default one: appended decides, not the checksum. The fields are compared one by one so
    // that a failure names the one that differs.
    const BookIdentity identity = identityOf(package);
    QCOMPARE(identity.builtIn, expected.builtIn);
    QCOMPARE(identity.title, expected.title);
    QCOMPARE(identity.author, expected.author);
    QCOMPARE(identity.edition, expected.edition);
}

void TestReaderStore::booksKeepStoresApart_data() {
    QTest::addColumn<BookIdentity>("other");
    QTest::newRow("the built-in book") << BookIdentity{};
    // The next rows share coast's edition and change one part of the name, so a store chosen by
    // edition alone would be found for both books.
    QTest::newRow("another title") << made("دفتر البحر", coast.author, coast.edition);
    QTest::newRow("another author") << made(coast.title, "ليلى", coast.edition);
    // Moves the author's first word to the end of the title. Title and author joined by a space
    // read the same for both books, so a store name made from that joined text would give them one
    // file.
    QTest::newRow("title and author run together otherwise")
        << made(coast.title + QStringLiteral(" سلمى"), QStringLiteral("الرملي"), coast.edition);
    QTest::newRow("a book without its name") << made({}, {}, coast.edition);
}

// Each book its own store: the other's place is not found, and keeping it leaves this one's.
void TestReaderStore::booksKeepStoresApart() {
    QFETCH(BookIdentity, other);
    keep(coast, {3, 120, 1});
    // Asked before the other book has a store, so a place found here could only be coast's.
    QVERIFY(!placeOf(other));
    // The values differ from coast's in all three fields, so a mix-up in either direction shows in
    // the two comparisons that follow.
    keep(other, {5, 40, -2});
    QCOMPARE(placeOf(coast), std::optional(ReaderPlace{3, 120, 1}));
    QCOMPARE(placeOf(other), std::optional(ReaderPlace{5, 40, -2}));
    QVERIFY(ReaderStore::fileOf(coast) != ReaderStore::fileOf(other));
}

// A book made again under the same names is the same book: its place is found, and the store
// records the edition that wrote it last.
void TestReaderStore::aNewEditionFindsItsStore() {
    keep(coast, {3, 120, 1});
    const BookIdentity remade = made(coast.title, coast.author, QStringLiteral("12345678"));
    QCOMPARE(ReaderStore::fileOf(remade), ReaderStore::fileOf(coast));
    QCOMPARE(placeOf(remade), std::optional(ReaderPlace{3, 120, 1}));
    // Opening and reading under the new edition has not rewritten the file: it still names the
    // edition that saved it. Only the save below changes that.
    QCOMPARE(json(ReaderStore::fileOf(coast)).value("book").toObject().value("edition"),
             coast.edition);
    keep(remade, {4, 0, 0});
    QCOMPARE(json(ReaderStore::fileOf(coast)).value("book").toObject().value("edition"),
             remade.edition);
    // A book known by its edition alone is another book once remade.
    const BookIdentity unnamed = made({}, {}, coast.edition);
    // Without title and author the edition is the whole identity, so a new checksum leads to
    // another store and this place is not found.
    keep(unnamed, {2, 0, 0});
    QVERIFY(!placeOf(made({}, {}, remade.edition)));
}

// A store written by a newer program, with sections and keys this one does not know: the place
// is read, and written back with everything else as it was.
void TestReaderStore::unknownKeysAreKept() {
    const QString file = ReaderStore::fileOf(coast);
    QJsonObject root = QJsonDocument::fromJson(storeBytes(coast, {})).object();
    // The column key sits inside a section this program does rewrite, which is the harder case: a
    // save that replaced the whole place object would lose it.
    root.insert("place", QJsonObject{{"chapter", 2}, {"top", 7}, {"size", 0}, {"column", 3}});
    // The theme and face are names this program does not have, and the spacing is a number where
    // it writes a word; none of them may be corrected by a save that only sets the place.
    root.insert("settings", QJsonObject{{"theme", "dusk"}, {"spacing", 1.5}, {"face", "Amiri"}});
    root.insert("marks", QJsonArray{QJsonObject{{"chapter", 2}, {"at", 40}, {"note", "هنا"}}});
    root.insert("version", 7);
    writeFile(file, QJsonDocument(root).toJson());

    ReaderStore store = ReaderStore::open(coast);
    QCOMPARE(store.place(), std::optional(ReaderPlace{2, 7, 0}));
    QCOMPARE(store.theme(), "dusk");
    // Compares addresses, to see that the unknown name is drawn with the first row of the table
    // while the store goes on giving the name as it was read.
    QCOMPARE(&palette::theme(store.theme()), &palette::themes.front());
    store.setPlace({6, 90, 2});
    QVERIFY(store.save());

    // The expected file is the one written above with three numbers changed, so anything else
    // dropped, added or normalised by the save fails the comparison.
    QJsonObject expected = root;
    expected.insert("place", QJsonObject{{"chapter", 6}, {"top", 90}, {"size", 2}, {"column", 3}});
    QCOMPARE(json(file), expected);
    QCOMPARE(entriesBeside(file), QStringList());
}

void TestReaderStore::aStoreNotToTrustIsIgnored_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The sound store that several rows damage in one respect, so each of them shows that this one
    // damage is enough.
    const QByteArray whole = storeBytes(coast, {{"chapter", 2}, {"top", 7}, {"size", 0}});
    // The text ends in a line break, the root's closing brace and a line break; without these
    // three bytes the root object is left open.
    QTest::newRow("cut short") << whole.left(whole.size() - 3);
    QTest::newRow("empty") << QByteArray();
    // The length is given because the first byte is zero, which would otherwise end the string at
    // once and repeat the empty row.
    QTest::newRow("not JSON") << QByteArray("\x00\xff\x13qavelund\n", 13);
    QTest::newRow("the older place file's lines")
        << QByteArray("qavelund place 1\nchapter=2\ntop=7\nsize=0\n");
    QTest::newRow("an array") << QByteArray("[{\"chapter\": 2}]");
    QTest::newRow("no mark of the store")
        << QByteArray(R"({"book": {"title": "x"}, "place": {"chapter": 2, "top": 7, "size": 0}})");
    // The file lies at coast's own name but its book section has another title: the name of a file
    // is not enough, the book recorded inside must match too.
    QTest::newRow("written for another book")
        << QByteArray(whole).replace(coast.title.toUtf8(), "دفتر آخر");
    QTest::newRow("written for the built-in book")
        << storeBytes(BookIdentity{}, {{"chapter", 2}, {"top", 7}, {"size", 0}});
    // Chapters are counted from 1, while a top of 0 is valid, as the place saved at the end of the
    // test shows.
    QTest::newRow("a chapter of 0") << storeBytes(coast, {{"chapter", 0}, {"top", 7}, {"size", 0}});
    QTest::newRow("a top before the text")
        << storeBytes(coast, {{"chapter", 2}, {"top", -1}, {"size", 0}});
    // The three numbers must be whole JSON numbers within an int: a string is not converted, 2.5
    // is not rounded, and 1e12 lies beyond 2147483647. One bad or absent number discards the whole
    // place, not just its own field.
    QTest::newRow("a number in a string")
        << storeBytes(coast, {{"chapter", "2"}, {"top", 7}, {"size", 0}});
    QTest::newRow("a fraction") << storeBytes(coast, {{"chapter", 2.5}, {"top", 7}, {"size", 0}});
    QTest::newRow("a number past an int")
        << storeBytes(coast, {{"chapter", 2}, {"top", 1e12}, {"size", 0}});
    QTest::newRow("no size") << storeBytes(coast, {{"chapter", 2}, {"top", 7}});
    // Each opening brace is followed by 5 << 20, that is 5242880, bytes of padding, which puts the
    // file past the size a store is read at.
    QTest::newRow("larger than a store grows")
        << QByteArray(whole).replace("{", "{\"pad\": \"" + QByteArray(5 << 20, 'a') + "\",");
}

// None of these gives a place; the next save writes a sound store of this book over it.
void TestReaderStore::aStoreNotToTrustIsIgnored() {
    QFETCH(QByteArray, bytes);
    const QString file = ReaderStore::fileOf(coast);
    writeFile(file, bytes);
    ReaderStore store = ReaderStore::open(coast);
    QVERIFY(!store.place());
    // The place saved differs from the chapter 2 and top 7 in the rows, so the last comparison
    // cannot be met by old bytes left in the file.
    store.setPlace({1, 0, 0});
    QVERIFY(store.save());
    QCOMPARE(placeOf(coast), std::optional(ReaderPlace{1, 0, 0}));
}

void TestReaderStore::nothingButAPlainFileIsOpened_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a directory") << "directory";
    QTest::newRow("a link to a sound store") << "link";
    QTest::newRow("a link to a FIFO") << "link to fifo";
}

// Entries at the store's name that are not a plain file are neither waited on nor followed,
// and stay as they are: the place is none, and a save writes nothing. A watchdog ends the suite
// should an open wait on the FIFO.
void TestReaderStore::nothingButAPlainFileIsOpened() {
    QFETCH(QString, entry);
    const QString file = ReaderStore::fileOf(coast);
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    const QString aside = m_config->filePath("aside");
    const QByteArray sound = storeBytes(coast, {{"chapter", 2}, {"top", 7}, {"size", 0}});
    // storeBytes has just left a plain file at this name; mkfifo and link both fail on a name that
    // exists, so it has to go first.
    QFile::remove(file);
    writeFile(aside, sound);
    // This FIFO and the file aside lie in the configuration directory itself, not beside the
    // store, so the listing at the end does not count them.
    const QString fifo = m_config->filePath("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    if (entry == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    else if (entry == "directory")
        QVERIFY(QDir().mkpath(file));
    else
        QVERIFY(QFile::link(entry == "link" ? aside : fifo, file));

    // The default action of SIGALRM ends the process, which is what frees a suite stuck in an open
    // on a FIFO without a writer. The alarm is called off after the save, or it would strike a
    // later test.
    std::signal(SIGALRM, SIG_DFL);
    ::alarm(60);
    ReaderStore store = ReaderStore::open(coast);
    const std::optional<ReaderPlace> place = store.place();
    store.setPlace({5, 0, 0});
    const bool saved = store.save();
    ::alarm(0);

    // Checked only after the alarm is off, since a failed check returns from the test at once.
    QVERIFY(!place);
    QVERIFY(!saved);
    struct stat st {};
    // lstat describes the entry itself; stat would follow the link and report what it points to,
    // hiding a link that was replaced.
    QCOMPARE(::lstat(QFile::encodeName(file).constData(), &st), 0);
    QCOMPARE(S_ISFIFO(st.st_mode), entry == "fifo");
    QCOMPARE(S_ISDIR(st.st_mode), entry == "directory");
    QCOMPARE(S_ISLNK(st.st_mode), entry.startsWith("link"));
    // For the link to a sound store this shows that the save did not write through the link into
    // its target.
    QCOMPARE(readAll(aside), sound);
    QCOMPARE(entriesBeside(file), QStringList());
}

void TestReaderStore::theOldPlaceIsTakenOverOnce_data() {
    QTest::addColumn<QByteArray>("old");
    // When true, the built-in book is given a store with the place 4, 1, 0 before the older file
    // is written.
    QTest::addColumn<bool>("storeBefore"); // the book has a store already
    QTest::addColumn<std::optional<ReaderPlace>>("expected");
    QTest::addColumn<bool>("oldStays");
    const QByteArray header = "qavelund place 1\n";
    QTest::newRow("a place") << header + "chapter=2\ntop=7\nsize=-1\n" << false
                             << std::optional(ReaderPlace{2, 7, -1}) << false;
    // The book's own place wins over the older one, and the older file is left for a book that has
    // no store yet.
    QTest::newRow("a place, and the book has a store") << header + "chapter=2\ntop=7\nsize=-1\n"
                                                       << true << std::optional(ReaderPlace{4, 1, 0})
                                                       << true;
    // A file that cannot be read as a place gives none, yet it goes all the same, so it is not
    // tried again at each start.
    QTest::newRow("cut short") << header + "chapter=2\ntop=7\n" << false
                               << std::optional<ReaderPlace>() << false;
    QTest::newRow("a number that is not one") << header + "chapter=2x\ntop=7\nsize=0\n" << false
                                              << std::optional<ReaderPlace>() << false;
    QTest::newRow("foreign content") << QByteArray("[General]\nchapter=3\n") << false
                                     << std::optional<ReaderPlace>() << false;
    // The text in brackets is only a mark for the test, which makes a FIFO instead of a file. A
    // FIFO is neither read nor removed.
    QTest::newRow("a FIFO") << QByteArray("<fifo>") << false << std::optional<ReaderPlace>()
                            << true;
}

// The first book to open its store takes the older file's place over, and the file goes; the
// next book finds none. A book that has a store already leaves the file alone.
void TestReaderStore::theOldPlaceIsTakenOverOnce() {
    QFETCH(QByteArray, old);
    QFETCH(bool, storeBefore);
    QFETCH(std::optional<ReaderPlace>, expected);
    QFETCH(bool, oldStays);
    // Must come before the older file is written: keep opens the store, and an open with the file
    // there and no store yet would take it over.
    if (storeBefore)
        keep(BookIdentity{}, {4, 1, 0});
    const QString oldFile = m_config->filePath("qavelund/place");
    QVERIFY(QDir().mkpath(QFileInfo(oldFile).path()));
    if (old == "<fifo>")
        QCOMPARE(::mkfifo(QFile::encodeName(oldFile).constData(), 0600), 0);
    else
        writeFile(oldFile, old);

    std::signal(SIGALRM, SIG_DFL);
    ::alarm(60);
    const std::optional<ReaderPlace> place = placeOf(BookIdentity{});
    ::alarm(0);
    QCOMPARE(place, expected);
    QCOMPARE(QFileInfo::exists(oldFile), oldStays);
    // The checks below are about a file that was taken over and is gone.
    if (oldStays)
        return;
    // The older file no longer exists here, so a place found by this second open can only come
    // from the store the first one wrote.
    QCOMPARE(ReaderStore::open(BookIdentity{}).place(), expected); // written, not only read
    QVERIFY(!placeOf(coast));
}

void TestReaderStore::aFullDiskKeepsTheStore_data() {
    QTest::addColumn<bool>("mounted");
    QTest::newRow("a full file system") << true;
    QTest::newRow("a file size limit") << false;
}

// A write that fails (the disk full, or the file size limit reached) leaves the store kept
// before as it was, and no file beside it.
void TestReaderStore::aFullDiskKeepsTheStore() {
    QFETCH(bool, mounted);
    const QString file = ReaderStore::fileOf(coast);
    // The directory itself becomes the mount point, so it has to exist first, and both the store
    // and what is written beside it fall on the small file system.
    const QString books = QFileInfo(file).path();
    QVERIFY(QDir().mkpath(books));
    const QByteArray mountPoint = QFile::encodeName(books);
    if (mounted) {
        // The process gets a mount namespace of its own, and its mounts are made private from the
        // root down, so the small file system does not appear to the rest of the machine. Without
        // the rights for this the row is skipped; the file size row still runs.
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            QSKIP("needs root, to mount a small file system");
        QCOMPARE(::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=16k,mode=0700"), 0);
    }
    // A guard rather than a last line, because a failed check returns early and the mount would
    // stay over the directory that cleanup deletes. MNT_DETACH takes it away even while a file on
    // it is open.
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            ::umount2(mountPoint.constData(), MNT_DETACH);
    });
    // The store has to be kept before the room runs out; it is the one that must survive the
    // failed save.
    keep(coast, {3, 120, 1});
    const QByteArray good = readAll(file);
    // readAll gives empty bytes on failure, so without this check two failed reads would compare
    // as equal below.
    QVERIFY(!good.isEmpty());

    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    if (mounted) {
        QFile filler(books + "/filler");
        // Unbuffered, so that a write which does not fit is reported by write itself. With a
        // buffer the loop could end later than the disk is full.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(1024, 'x');
        // Writes 1024 bytes at a time until one comes up short; on 16k that is at most 16 rounds.
        // The file is closed at the end of the block but stays on the disk and keeps the room
        // taken.
        while (filler.write(block) == block.size()) {
        }
    } else {
        struct rlimit small = saved;
        // Only the soft limit is lowered, so it can be raised again without special rights. With
        // 16 bytes allowed, a store cannot be written whole.
        small.rlim_cur = 16;
        // Going past the limit raises SIGXFSZ, which by default ends the process; once it is
        // ignored the write fails with an error instead, and save can report it.
        std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ReaderStore store = ReaderStore::open(coast);
    store.setPlace({9, 4000, 2});
    // The result is held and not checked here: a failed check would return with the limit still in
    // force, and later tests could not write their files.
    const bool written = store.save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The filler lies beside the store and would be listed as a leftover below. In the row with
    // the limit there is none, and the call does nothing.
    QFile::remove(books + "/filler");

    QVERIFY(!written);
    QCOMPARE(readAll(file), good);
    QCOMPARE(entriesBeside(file), QStringList());
    // Read through the store as well as by its bytes: the earlier place, not 9, 4000, 2, is still
    // what the book opens at.
    QCOMPARE(placeOf(coast), std::optional(ReaderPlace{3, 120, 1}));
}

// The theme is a reading setting of its own; a store that names none is drawn in the first
// row, and says so once written.
void TestReaderStore::theThemeKept() {
    ReaderStore store = ReaderStore::open(coast);
    QCOMPARE(store.theme(), QString::fromUtf16(palette::themes.front().name));
    QVERIFY(store.save());
    // The default is written out by name, although no theme was set before this save.
    QCOMPARE(json(ReaderStore::fileOf(coast)).value("settings").toObject().value("theme"),
             QString::fromUtf16(palette::themes.front().name));
    store.setTheme("night");
    QVERIFY(store.save());
    QCOMPARE(ReaderStore::open(coast).theme(), "night");
    // Saving a theme must not invent a place: a book that has settings but was not read yet still
    // has none.
    QVERIFY(!placeOf(coast));
}

// Every reading setting goes through the store and back; a spacing not chosen is kept as none.
void TestReaderStore::readingSettingsKept() {
    ReaderStore store = ReaderStore::open(coast);
    // The argument is the theme for a store that names none. Once sepia is kept below, the same
    // argument no longer has an effect.
    QCOMPARE(store.readingSettings("night"), ReadingSettings{"night"});
    const ReadingSettings chosen{"sepia",       ReadingFace::Amiri, LineSpacing::Compact,
                                 Measure::Narrow, false,            false};
    store.setReadingSettings(chosen);
    QVERIFY(store.save());
    QCOMPARE(ReaderStore::open(coast).readingSettings("night"), chosen);
    ReadingSettings unchosen = chosen;
    // The file already has a spacing from the save before. A save that only added or replaced keys
    // would leave it there, so the check on the key below shows that it is taken out.
    unchosen.spacing.reset();
    store.setReadingSettings(unchosen);
    QVERIFY(store.save());
    QCOMPARE(ReaderStore::open(coast).readingSettings("night"), unchosen);
    QVERIFY(!json(ReaderStore::fileOf(coast)).value("settings").toObject().contains("spacing"));
    // theme() and readingSettings() read the same value, so setting it through one is seen through
    // the other.
    QCOMPARE(ReaderStore::open(coast).theme(), "sepia");
}

void TestReaderStore::unknownSettingsFallBack_data() {
    QTest::addColumn<QJsonObject>("settings");
    QTest::addColumn<ReadingSettings>("expected");
    const ReadingSettings defaults{"paper"};
    // Gives the defaults with one change applied, so each row states only the field it is about
    // and the rest is expected to stay at the default.
    auto with = [defaults](auto change) {
        ReadingSettings settings = defaults;
        change(settings);
        return settings;
    };
    QTest::newRow("none") << QJsonObject{} << defaults;
    QTest::newRow("a theme not a name") << QJsonObject{{"theme", 7}} << defaults;
    // Names are matched by exact spelling: "Amiri" is unknown and "amiri" is the face.
    QTest::newRow("a face of another spelling") << QJsonObject{{"face", "Amiri"}} << defaults;
    QTest::newRow("a face") << QJsonObject{{"face", "amiri"}}
                            << with([](auto &s) { s.face = ReadingFace::Amiri; });
    QTest::newRow("a spacing as a number") << QJsonObject{{"spacing", 1.5}} << defaults;
    QTest::newRow("a spacing") << QJsonObject{{"spacing", "book"}}
                               << with([](auto &s) { s.spacing = LineSpacing::Book; });
    QTest::newRow("a measure unknown") << QJsonObject{{"measure", "huge"}} << defaults;
    // Only a JSON boolean is a choice here; the text "no" is not read as false, so the default
    // stays.
    QTest::newRow("diacritics not a choice") << QJsonObject{{"diacritics", "no"}} << defaults;
    QTest::newRow("diacritics hidden") << QJsonObject{{"diacritics", false}}
                                       << with([](auto &s) { s.diacritics = false; });
    // Pages is a number in the file but a yes or no in the settings: 1 turns twoPages off, and 3
    // is not a choice, so the default stays.
    QTest::newRow("three pages") << QJsonObject{{"pages", 3}} << defaults;
    QTest::newRow("one page") << QJsonObject{{"pages", 1}}
                              << with([](auto &s) { s.twoPages = false; });
}

// A value this program does not know is the default's, the others read as they are.
void TestReaderStore::unknownSettingsFallBack() {
    QFETCH(QJsonObject, settings);
    QFETCH(ReadingSettings, expected);
    QJsonObject root = QJsonDocument::fromJson(storeBytes(coast, {})).object();
    // Replaces the whole section, so a key absent from the row is absent from the file as well.
    // The theme then comes from the "paper" passed below.
    root.insert("settings", settings);
    writeFile(ReaderStore::fileOf(coast), QJsonDocument(root).toJson());
    QCOMPARE(ReaderStore::open(coast).readingSettings("paper"), expected);
}

void TestReaderStore::theReadingWindowKept_data() {
    QTest::addColumn<QByteArray>("window");
    QTest::addColumn<bool>("whole");
    // A negative x is valid, since a window may stand partly past the left edge or on a screen to
    // the left. The width and height have to be more than zero.
    QTest::newRow("whole") << QByteArray(R"({"x": -40, "y": 30, "width": 900, "height": 700})") << true;
    QTest::newRow("no height") << QByteArray(R"({"x": 10, "y": 30, "width": 900})") << false;
    QTest::newRow("no width") << QByteArray(R"({"x": 10, "y": 30, "width": 0, "height": 700})") << false;
    QTest::newRow("a word") << QByteArray(R"({"x": "left", "y": 30, "width": 900, "height": 700})") << false;
}

// The reading window's place and size, kept whole or not at all; the other sections stay.
void TestReaderStore::theReadingWindowKept() {
    QFETCH(QByteArray, window);
    QFETCH(bool, whole);
    // Gives the store a place beside the window section, so the last check can see that neither a
    // damaged window nor its replacement touches it.
    keep(coast, {3, 120, 1});
    QJsonObject root = json(ReaderStore::fileOf(coast));
    root.insert("window", QJsonDocument::fromJson(window).object());
    writeFile(ReaderStore::fileOf(coast), QJsonDocument(root).toJson());
    ReaderStore store = ReaderStore::open(coast);
    QCOMPARE(store.readingWindow().has_value(), whole);
    if (whole)
        QCOMPARE(*store.readingWindow(), QRect(-40, 30, 900, 700));
    // Set in every row: a section that could not be read does not stop a new one from being kept.
    store.setReadingWindow(QRect(5, 6, 700, 500));
    QVERIFY(store.save());
    QCOMPARE(ReaderStore::open(coast).readingWindow(), QRect(5, 6, 700, 500));
    QCOMPARE(placeOf(coast), (ReaderPlace{3, 120, 1}));
}

namespace {

Mark highlight(const QString &id, int chapter, int position, const QString &exact) {
    Mark mark;
    mark.id = id;
    mark.chapter = chapter;
    mark.position = position;
    // Taken from the text in UTF-16 units, the units of QString, so length and exact agree.
    mark.length = int(exact.size());
    mark.exact = exact;
    // The space at the end here, and the one at the start of the suffix, would be lost if the
    // store trimmed its strings.
    mark.prefix = QStringLiteral("قبلها ");
    mark.suffix = QStringLiteral(" بعدها");
    mark.colour = 2;
    // A line break and Arabic letters in one note, and below it a time with 250 milliseconds: a
    // store that kept one line or whole seconds would fail the comparison.
    mark.note = QStringLiteral("ملاحظة\nof two lines");
    mark.made = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58, 250), Qt::UTC);
    return mark;
}

} // namespace

// The marks read as they were set, every field; beside them what a newer program wrote into a
// mark, into the section, and a mark this one cannot read, written back as they were.
void TestReaderStore::marksKeptWithWhatTheyDoNotKnow() {
    Mark bookmark = highlight(QStringLiteral("b1"), 1, 0, QStringLiteral("أول السطر"));
    // The second mark differs from the first in what is easily lost: the other kind, the colour 0,
    // an empty note and the orphaned flag set.
    bookmark.kind = Mark::Bookmark;
    bookmark.colour = 0;
    bookmark.note.clear();
    bookmark.orphaned = true;
    const QList<Mark> marks{highlight(QStringLiteral("h1"), 3, 120, QStringLiteral("البحر")),
                            bookmark};
    {
        ReaderStore store = ReaderStore::open(coast);
        store.setMarks(marks);
        store.setLastMarkColour(2);
        QVERIFY(store.save());
    }
    const QString file = ReaderStore::fileOf(coast);
    QJsonObject root = json(file);
    QJsonObject section = root.value("marks").toObject();
    QJsonArray list = section.value("list").toArray();
    QJsonObject first = list[0].toObject();
    // An addition inside a mark this program does read. Mark has no field for it, so it can only
    // survive if the save merges the mark into the object already in the file.
    first.insert("tags", QJsonArray{"بحر"});
    list[0] = first;
    // A kind this program does not know. The mark is left out of marks() but must stay in the
    // file, in its place at the end of the list.
    const QJsonObject unreadable{{"id", "x"}, {"kind", "underline"}, {"chapter", 1}};
    list.append(unreadable);
    section.insert("list", list);
    section.insert("sortedBy", "chapter");
    root.insert("marks", section);
    writeFile(file, QJsonDocument(root).toJson());

    ReaderStore store = ReaderStore::open(coast);
    const QList<Mark> read = store.marks();
    // Three entries are in the list and two are given, in the order they were set, which the loop
    // below relies on.
    QCOMPARE(read.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const Mark &a = read[i], &b = marks[i];
        QCOMPARE(a.id, b.id);
        QCOMPARE(a.kind, b.kind);
        QCOMPARE(std::tuple(a.chapter, a.position, a.length), std::tuple(b.chapter, b.position, b.length));
        QCOMPARE(QStringList({a.exact, a.prefix, a.suffix}), QStringList({b.exact, b.prefix, b.suffix}));
        QCOMPARE(a.colour, b.colour);
        QCOMPARE(a.note, b.note);
        QCOMPARE(a.made, b.made);
        QCOMPARE(a.orphaned, b.orphaned);
    }
    QCOMPARE(store.lastMarkColour(), 2);
    // Sets back the two marks as read, without the tags or the third entry; the comparison of the
    // whole file then shows that setMarks did not drop what the list it was given lacks.
    store.setMarks(read);
    QVERIFY(store.save());
    QCOMPARE(json(file), root);
}

// A book made again, with other bytes, is the same book: its marks are there.
void TestReaderStore::aNewEditionKeepsItsMarks() {
    {
        ReaderStore store = ReaderStore::open(coast);
        store.setMarks({highlight(QStringLiteral("h1"), 2, 40, QStringLiteral("المنارة"))});
        QVERIFY(store.save());
    }
    const QList<Mark> kept =
        ReaderStore::open(made(coast.title, coast.author, QStringLiteral("12345678"))).marks();
    // Checked before kept[0] is used, since the check returns when the list is empty and the index
    // would be out of range.
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept[0].exact, QStringLiteral("المنارة"));
    // The counterpart: the same title and the same edition under another author is another book,
    // and coast's marks do not show in it.
    QVERIFY(ReaderStore::open(made(coast.title, QStringLiteral("مؤلف آخر"), coast.edition))
                .marks()
                .isEmpty());
}

// Runs on a core application without a display; nothing here opens a window.
QTEST_GUILESS_MAIN(TestReaderStore)
#include "tst_readerstore.moc"
