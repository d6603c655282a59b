// SPDX-License-Identifier: MIT
#include "staging.h"

#include "base/error.h"
#include "base/writeall.h"
#include "chapterinflater.h"
#include "package.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <exception>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void cannotCreate(const QString &path) {
    throw Error(QStringLiteral("Cannot create file %1").arg(path));
}

[[noreturn]] void cannotOpen(const QString &path) {
    throw Error(QStringLiteral("Cannot open file %1").arg(path));
}

// A directory that takes no files: it is read-only, or full. The staging moves to a fresh
// directory and is made once more there; where it cannot, the error stands.
struct DirectoryRefuses {
    Error error;
    QString why;
};

// Why a failure of that errno says the directory takes no files; empty when it says nothing
// of the kind.
QString refusal(int error) {
    switch (error) {
    case EROFS:
    case EACCES:
        return QStringLiteral("it is read-only");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("it is full");
    case ENOTEMPTY:
        return QStringLiteral("an entry in the way of a file cannot be removed");
    default:
        return {};
    }
}

[[noreturn]] void fail(Error error, int cause) {
    if (QString why = refusal(cause); !why.isEmpty())
        throw DirectoryRefuses{std::move(error), std::move(why)};
    throw std::move(error);
}

// A file descriptor, closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd &operator=(Fd &&other) noexcept {
        if (this != &other)
            reset(std::exchange(other.m_fd, -1));
        return *this;
    }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Where the fixed name lies: the runtime directory when it is the user's private one, as the
// freedesktop rules ask (checked by its handle), else /tmp.
struct Place {
    Fd parent; // not valid when even that directory cannot be opened
    QString parentPath;
    QString leaf;

    QString fixedPath() const { return parentPath + QLatin1Char('/') + leaf; }
};

Place fixedPlace() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/')) {
        Fd dir(::open(runtime.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat st {};
        if (dir.valid() && ::fstat(dir.get(), &st) == 0 && st.st_uid == ::geteuid() &&
            (st.st_mode & 0777) == 0700)
            return {std::move(dir), QFile::decodeName(runtime), QStringLiteral("qavelund")};
    }
    return {Fd(::open("/tmp", O_RDONLY | O_DIRECTORY | O_CLOEXEC)), QStringLiteral("/tmp"),
            QStringLiteral("qavelund-%1").arg(::geteuid())};
}

// Why a directory's handle is no place to stage into, or an empty string when it is one: a
// directory still linked, of this user's, with no access for anyone else. One open to others
// is left as it is, not narrowed: whatever others put in it meanwhile stays theirs.
QString whyUnusable(int dir) {
    struct stat st {};
    if (::fstat(dir, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_nlink == 0)
        return QStringLiteral("it is gone");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user");
    if ((st.st_mode & 077) != 0)
        return QStringLiteral("it is open to other users");
    return {};
}

// Whether the directory holds an entry of another user's (a file, a FIFO, a directory): one
// the directory let in while it was open to others, which would deny its name to every run.
bool holdsEntriesOfAnotherUser(int dir) {
    DIR *entries = ::fdopendir(::dup(dir));
    if (!entries)
        return true;
    bool foreign = false;
    while (const dirent *entry = ::readdir(entries)) {
        struct stat st {};
        foreign = foreign || (::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                              st.st_uid != ::geteuid() && qstrcmp(entry->d_name, "..") != 0);
    }
    ::closedir(entries);
    return foreign;
}

// Opens the directory of that name in parent without following a link, checks the handle and
// takes the lock that keeps other running copies out. Sets why when the name cannot be used.
Fd openOwnDirectory(int parent, const QString &leaf, QString &why) {
    const QByteArray name = QFile::encodeName(leaf);
    Fd dir(::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir.valid()) {
        const int error = errno;
        struct stat st {};
        if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(st.st_mode))
            why = QStringLiteral("it is a symbolic link");
        else
            why =
                error == ENOTDIR ? QStringLiteral("it is not a directory") : qt_error_string(error);
        return dir;
    }
    why = whyUnusable(dir.get());
    if (why.isEmpty() && ::flock(dir.get(), LOCK_EX | LOCK_NB) != 0)
        why = QStringLiteral("another running copy of the program uses it");
    if (why.isEmpty() && holdsEntriesOfAnotherUser(dir.get()))
        why = QStringLiteral("it holds entries of another user");
    if (!why.isEmpty())
        dir.reset();
    return dir;
}

// The directory this run stages into, held open from the first time it is made sure of. The
// lock on it lasts as long as the handle: until the program ends, or until the directory is
// found removed and another is taken.
class ScratchDirectory {
public:
    ScratchDirectory() = default;
    ~ScratchDirectory() {
        removeKeptByFailures();
        removeIfMadeForThisRun();
    }
    ScratchDirectory &operator=(ScratchDirectory &&) = default;

    void release() {
        removeKeptByFailures();
        removeIfMadeForThisRun();
        *this = ScratchDirectory();
    }

    // A file whose consumer failed before it could delete it stays for now, as the failure
    // left it; it goes when the run ends, if the name still holds that very file.
    void keepUntilTheEnd(const QString &fileName) {
        const QByteArray name = QFile::encodeName(fileName);
        struct stat st {};
        if (m_dir.valid() && ::fstatat(m_dir.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            m_keptByFailures.push_back({name, st.st_dev, st.st_ino, st.st_ctim});
    }

    void ensure() {
        if (checkedHandle() >= 0)
            return;
        *this = ScratchDirectory();
        Place place = fixedPlace();
        if (!place.parent.valid())
            return;
        const QString fixed = place.fixedPath();
        if (::mkdirat(place.parent.get(), QFile::encodeName(place.leaf).constData(), 0700) != 0 &&
            errno != EEXIST) {
            // Cannot be made: where that is for want of room or of write access, somewhere
            // else can serve; else the staging that follows says so.
            if (const QString why = refusal(errno); !why.isEmpty())
                moveToTmp(why);
            return;
        }
        QString why;
        if (Fd dir = openOwnDirectory(place.parent.get(), place.leaf, why); dir.valid()) {
            hold(std::move(place.parent), std::move(dir), fixed, place.leaf, false);
            return;
        }
        // The fixed name is someone else's or taken: a directory of this run's own beside it.
        takeFresh(std::move(place.parent), fixed, fixed, why);
    }

    // The directory held, or the one of the fixed name, takes no files (read-only, full): it is
    // left as it is, and a fresh directory of this run's own in /tmp takes over. A directory
    // made for this run goes first, with its files. Returns whether one was taken.
    bool moveToTmp(const QString &why) {
        const QString unusable = path();
        release();
        Fd tmp(::open("/tmp", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        return tmp.valid() && takeFresh(std::move(tmp),
                                        QStringLiteral("/tmp/qavelund-%1").arg(::geteuid()),
                                        unusable, why);
    }

    // The handle to stage into, checked again (a directory since removed, or given away, is no
    // longer one), or -1.
    int checkedHandle() const {
        return m_dir.valid() && whyUnusable(m_dir.get()).isEmpty() ? m_dir.get() : -1;
    }

    // The held directory's path while it is still there, else the fixed name.
    QString path() const { return held() ? m_path : fixedPlace().fixedPath(); }

private:
    bool held() const {
        struct stat st {};
        return m_dir.valid() && ::fstat(m_dir.get(), &st) == 0 && st.st_nlink > 0;
    }

    // Makes a fresh directory named after base (a path in parent), holds it and says once on
    // stderr why the unusable one is not used. Returns whether one was taken.
    bool takeFresh(Fd parent, const QString &base, const QString &unusable, const QString &why) {
        QByteArray name = QFile::encodeName(base) + ".XXXXXX";
        QString failure;
        if (::mkdtemp(name.data())) {
            const QString leaf = QFile::decodeName(name.mid(name.lastIndexOf('/') + 1));
            if (Fd dir = openOwnDirectory(parent.get(), leaf, failure); dir.valid()) {
                qWarning("The scratch directory %s cannot be used (%s); staging in %s instead",
                         qPrintable(unusable), qPrintable(why), name.constData());
                hold(std::move(parent), std::move(dir), QFile::decodeName(name), leaf, true);
                return true;
            }
        } else {
            failure = qt_error_string(errno);
        }
        qWarning("The scratch directory %s cannot be used (%s), nor a fresh one (%s)",
                 qPrintable(unusable), qPrintable(why), qPrintable(failure));
        return false;
    }

    void hold(Fd parent, Fd dir, const QString &path, const QString &leaf, bool madeForThisRun) {
        m_parent = std::move(parent);
        m_dir = std::move(dir);
        m_path = path;
        m_leaf = leaf;
        m_madeForThisRun = madeForThisRun;
    }

    void removeKeptByFailures() {
        for (const Kept &kept : m_keptByFailures) {
            struct stat st {};
            if (held() &&
                ::fstatat(m_dir.get(), kept.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                st.st_dev == kept.device && st.st_ino == kept.inode &&
                st.st_ctim.tv_sec == kept.changed.tv_sec &&
                st.st_ctim.tv_nsec == kept.changed.tv_nsec)
                ::unlinkat(m_dir.get(), kept.name.constData(), 0);
        }
        m_keptByFailures.clear();
    }

    // No later run can find a directory made for this one, so it goes with its files. Only
    // the entry that is still this very directory is removed.
    void removeIfMadeForThisRun() {
        if (!m_madeForThisRun || !held())
            return;
        if (DIR *entries = ::fdopendir(::dup(m_dir.get()))) {
            while (const dirent *entry = ::readdir(entries)) {
                if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                    ::unlinkat(m_dir.get(), entry->d_name, 0);
            }
            ::closedir(entries);
        }
        const QByteArray leaf = QFile::encodeName(m_leaf);
        struct stat named {};
        struct stat ours {};
        if (::fstatat(m_parent.get(), leaf.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            ::fstat(m_dir.get(), &ours) == 0 && named.st_dev == ours.st_dev &&
            named.st_ino == ours.st_ino)
            ::unlinkat(m_parent.get(), leaf.constData(), AT_REMOVEDIR);
    }

    Fd m_parent;
    Fd m_dir;
    QString m_path;
    QString m_leaf;
    bool m_madeForThisRun = false;
    struct Kept {
        QByteArray name;
        dev_t device;
        ino_t inode;
        timespec changed;
    };
    std::vector<Kept> m_keptByFailures;
};

ScratchDirectory &scratch() {
    static ScratchDirectory directory;
    return directory;
}

// A staged file held open for the length of one staging, with an exclusive lock (the file is
// not shared while it is written). Each staging makes the file anew relative to the checked
// directory: the old entry is removed first, so no existing file, a hard link to one included,
// is ever written. An old entry that is busy elsewhere (locked), read-only or not a plain file
// (a link among them) stays as it was, and the file is not created. A directory that takes no
// files (read-only, full) raises DirectoryRefuses.
class StagedFile {
public:
    explicit StagedFile(const QString &fileName) : m_path(scratchPath(fileName)) {
        const int dir = scratch().checkedHandle();
        if (dir < 0)
            cannotCreate(m_path);
        const QByteArray name = QFile::encodeName(fileName);
        removeOldEntry(dir, name.constData());
        m_fd.reset(::openat(dir, name.constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!m_fd.valid())
            failToCreate(errno);
        if (::flock(m_fd.get(), LOCK_EX | LOCK_NB) != 0)
            cannotCreate(m_path);
    }

    // A failing write leaves the bytes written so far in the file.
    void write(const char *data, qsizetype size) {
        if (!writeAll(m_fd.get(), data, size))
            fail(Error(QStringLiteral("Stream write error")), errno);
    }

    // The file's bytes as they now stand, read through the descriptor they were written with,
    // so no other file put at the name meanwhile is read instead.
    QByteArray readBack() const {
        struct stat st {};
        if (::fstat(m_fd.get(), &st) != 0)
            cannotOpen(m_path);
        QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                ::pread(m_fd.get(), bytes.data() + done, size_t(bytes.size() - done), done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                cannotOpen(m_path);
            if (n == 0)
                break;
            done += n;
        }
        bytes.truncate(done);
        return bytes;
    }

    QString close() {
        m_fd.reset();
        return m_path;
    }

private:
    // An entry that is no plain file (a link, a FIFO, a directory left in the way) is the
    // user's own, as the directory is: it goes, a link as a link, never what it points at; a
    // directory holding entries stays, and the run moves on. A read-only file system refuses
    // even the opening of the old entry; the user's own read-only file refuses only that.
    void removeOldEntry(int dir, const char *name) const {
        struct stat entry {};
        if (::fstatat(dir, name, &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                return;
            failToCreate(errno);
        }
        if (!S_ISREG(entry.st_mode)) {
            if (::unlinkat(dir, name, S_ISDIR(entry.st_mode) ? AT_REMOVEDIR : 0) != 0 &&
                errno != ENOENT)
                failToCreate(errno);
            return;
        }
        Fd old(::openat(dir, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!old.valid() && errno == ENOENT)
            return;
        if (!old.valid())
            failToCreate(errno == EROFS ? EROFS : 0);
        struct stat st {};
        if (::fstat(old.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            ::flock(old.get(), LOCK_EX | LOCK_NB) != 0)
            cannotCreate(m_path);
        if (::unlinkat(dir, name, 0) != 0)
            failToCreate(errno);
    }

    [[noreturn]] void failToCreate(int cause) const {
        fail(Error(QStringLiteral("Cannot create file %1").arg(m_path)), cause);
    }

    QString m_path;
    Fd m_fd;
};

// A file staged: its path, and its bytes when they were asked for.
struct Staged {
    QString path;
    QByteArray bytes;
};

// Stages into a new file of that name, written by fill, and with readBack reads its bytes back
// through the same descriptor. A directory that takes no files is left as it is: the run moves
// to a fresh directory and the staging is made once more there, where its failure stands as
// any other. What the refused staging wrote goes first.
template <typename Fill>
Staged stageFile(const QString &fileName, const Fill &fill, bool readBack) {
    for (bool retried = false;; retried = true) {
        try {
            StagedFile file(fileName);
            fill(file);
            QByteArray bytes = readBack ? file.readBack() : QByteArray();
            return {file.close(), std::move(bytes)};
        } catch (const DirectoryRefuses &refused) {
            if (retried)
                throw refused.error;
            deleteStaged(fileName);
            if (!scratch().moveToTmp(refused.why))
                throw refused.error;
        }
    }
}

Staged stageCopyFile(const QString &kind, const QString &name, const QString &fileName,
                     bool readBack) {
    const QByteArrayView blob = lookupBlob(kind, name);
    return stageFile(
        fileName, [&](StagedFile &file) { file.write(blob.data(), blob.size()); }, readBack);
}

Staged stageChapterFile(int n, const InflateReadProbe &probe, bool readBack) {
    return stageFile(
        staged::chapterFile(),
        [&](StagedFile &file) {
            ChapterInflater inflater(lookupBlob(blob::chapterKind, blob::chapterName(n)));
            char buffer[chapterTransferBufferSize];
            for (;;) {
                const qsizetype k = inflater.read(buffer, sizeof buffer);
                if (probe)
                    probe(k);
                if (k == 0)
                    break;
                file.write(buffer, k);
            }
        },
        readBack);
}

} // namespace

QString scratchDirectory() {
    return scratch().path();
}

QString scratchPath(const QString &fileName) {
    return scratchDirectory() + QLatin1Char('/') + fileName;
}

void ensureScratchDirectory() {
    scratch().ensure();
}

void releaseScratchDirectory() {
    scratch().release();
}

QString stageCopy(const QString &kind, const QString &name, const QString &fileName) {
    return stageCopyFile(kind, name, fileName, false).path;
}

QString stageChapter(int n, const InflateReadProbe &probe) {
    return stageChapterFile(n, probe, false).path;
}

QByteArray readStaged(const QString &fileName) {
    const QString path = scratchPath(fileName);
    const int dir = scratch().checkedHandle();
    const bool plainName = !fileName.isEmpty() && !fileName.contains(QLatin1Char('/')) &&
                           !fileName.contains(QChar(0)) && fileName != QLatin1String(".") &&
                           fileName != QLatin1String("..");
    Fd in(dir >= 0 && plainName
              ? ::openat(dir, QFile::encodeName(fileName).constData(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)
              : -1);
    struct stat st {};
    if (!in.valid() || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode))
        cannotOpen(path);
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(in.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            cannotOpen(path);
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

void deleteStaged(const QString &fileName) {
    const int dir = scratch().checkedHandle();
    if (dir >= 0)
        ::unlinkat(dir, QFile::encodeName(fileName).constData(), 0);
}

StagedUse::StagedUse(const staged::File &row)
    : m_file(row.file), m_deleted(row.deleted), m_errorsOnTheirWay(std::uncaught_exceptions()) {
    if (row.makeSureFirst)
        ensureScratchDirectory();
    Staged file = row.chapter != 0 ? stageChapterFile(row.chapter, {}, true)
                                   : stageCopyFile(row.kind, row.name, row.file, true);
    m_path = std::move(file.path);
    m_bytes = std::move(file.bytes);
}

StagedUse::~StagedUse() {
    if (!m_deleted)
        return;
    if (std::uncaught_exceptions() == m_errorsOnTheirWay)
        deleteStaged(m_file);
    else
        scratch().keepUntilTheEnd(m_file);
}
