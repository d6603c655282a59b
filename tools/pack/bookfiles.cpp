// SPDX-License-Identifier: MIT
#include "bookfiles.h"

#include "bookerror.h"

#include "base/say.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens and reads the files of a book, reporting what it refuses as a BookError that names the
// path. A BookDir holds one descriptor of the book's directory, and each read or listing walks
// down from it a step at a time through openBeneath, which refuses links. The read methods pass
// the descriptor they get to readOpened, which checks type and size on the open file itself;
// readPlainFile joins them there after following links. A missing entry comes back from
// openBeneath as -1, so that readIfThere can return nothing where read and entries throw.
QString reason(int error) {
    return error == ENOENT ? say("it is not there", "غير موجود")
                           : QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void cannotRead(const QString &path, int error) {
    throw BookError(say("%1: cannot be read: %2", "%1: تتعذر قراءته: %2").arg(path, reason(error)));
}

[[noreturn]] void aLink(const QString &path) {
    throw BookError(say("%1: a link; a book is made of plain files inside its directory",
                        "%1: رابط، والكتاب يُصنع من ملفات عادية داخل مجلده")
                        .arg(path));
}

// Rounds up, so that a file one byte over a 64 MB cap shows as 65 MB and not as 64.
QString megabytes(qint64 bytes) {
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

[[noreturn]] void tooLarge(const QString &path, qint64 size, qint64 largest) {
    throw BookError(say("%1: %2 MB, more than the %3 MB a file of the book may be "
                        "(--max-file-size)",
                        "%1: حجمه %2 ميغابايت، أكبر من %3 ميغابايت المسموح بها لملف من الكتاب "
                        "(--max-file-size)")
                        .arg(path, megabytes(size), megabytes(largest)));
}

// Closes a descriptor when it goes.
struct Fd {
    int fd;
    explicit Fd(int fd) : fd(fd) {}
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same descriptor twice.
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
};

// An open descriptor's bytes: it must be a plain file of at most `largest` bytes, which is
// checked again as it is read (a file may grow meanwhile).
QByteArray readOpened(int fd, const QString &path, qint64 largest) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        cannotRead(path, errno);
    if (!S_ISREG(st.st_mode))
        throw BookError(say("%1: not a plain file", "%1: ليس ملفا عاديا").arg(path));
    if (st.st_size > largest)
        tooLarge(path, st.st_size, largest);
    // One spare byte lets a file that kept its size reach its end without growing the buffer: 10
    // bytes read into 11 leave room for the read that returns 0.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype size = 0;
    for (;;) {
        if (size == bytes.size()) {
            if (size > largest)
                tooLarge(path, size, largest);
            // Growth stops one byte past the cap, enough to tell that a file is too large. As size
            // is at most the cap here, there is room again, and read is not asked for 0 bytes,
            // whose answer would pass for the end of the file.
            bytes.resize(std::min<qsizetype>(size * 2 + 4096, qsizetype(largest) + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + size, size_t(bytes.size() - size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            cannotRead(path, errno);
        if (got == 0)
            break;
        size += got;
    }
    if (size > largest)
        tooLarge(path, size, largest);
    bytes.truncate(size);
    return bytes;
}

// Whether the entry `name` in the directory `dir` is a link (asked after an open refused it).
bool isLink(int dir, const QByteArray &name) {
    struct stat st {};
    return ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

BookDir::BookDir(const QString &path, qint64 largestFile) : m_path(path), m_largest(largestFile) {
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        throw BookError(
            say("%1: not a book directory: %2", "%1: ليس مجلد كتاب: %2").arg(path, reason(errno)));
}

// The constructor throws when the open fails, and then no destructor runs, so m_fd is a real
// descriptor here.
BookDir::~BookDir() {
    ::close(m_fd);
}

QString BookDir::pathOf(const QString &relative) const {
    return m_path + u'/' + relative;
}

namespace {

// Opens `relative` beneath `root` (at `rootPath`), each step without following a link; -1 when
// there is no such entry, and a BookError for anything else in the way, naming the link itself
// when a step is one.
int openBeneath(int root, const QString &rootPath, const QString &relative, int flags) {
    const QString path = rootPath + u'/' + relative;
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    int at = root;
    // Holds the folder reached so far: emplace closes the one before it, and a return or throw
    // closes the last. root stays the caller's.
    std::optional<Fd> parent;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const QByteArray name = QFile::encodeName(parts.at(i));
        const QString step = rootPath + u'/' + parts.mid(0, i + 1).join(u'/');
        struct stat st {};
        if (::fstatat(at, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                return -1;
            cannotRead(path, errno);
        }
        if (S_ISLNK(st.st_mode))
            aLink(step);
        // A FIFO or a device is never opened: opening one may block or act.
        if (last && !(flags & O_DIRECTORY) && !S_ISREG(st.st_mode))
            throw BookError(say("%1: not a plain file", "%1: ليس ملفا عاديا").arg(path));
        // The entry may have changed since fstatat, so O_NOFOLLOW refuses a link put there
        // meanwhile and O_NONBLOCK keeps a FIFO from blocking the open.
        const int fd =
            ::openat(at, name.constData(),
                     (last ? flags : O_RDONLY | O_DIRECTORY) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            // Saved first, since isLink may change errno. A link opened with O_DIRECTORY can fail
            // with ENOTDIR in place of ELOOP, so the entry itself is asked about too.
            const int error = errno;
            if (error == ELOOP || isLink(at, name))
                aLink(step);
            if (error == ENOENT)
                return -1;
            if (error == ENOTDIR)
                throw BookError(say("%1: not a folder", "%1: ليس مجلدا").arg(step));
            cannotRead(path, error);
        }
        if (last)
            return fd;
        parent.emplace(fd);
        at = fd;
    }
    // Reached when relative has no steps, as for "/": the caller gets a duplicate to close, and
    // root stays open.
    return ::fcntl(root, F_DUPFD_CLOEXEC, 0);
}

} // namespace

std::optional<QByteArray> BookDir::readIfThere(const QString &relative) const {
    const QString path = pathOf(relative);
    const Fd fd(openBeneath(m_fd, m_path, relative, O_RDONLY));
    if (fd.fd < 0)
        return std::nullopt;
    return readOpened(fd.fd, path, m_largest);
}

QByteArray BookDir::read(const QString &relative) const {
    std::optional<QByteArray> bytes = readIfThere(relative);
    if (!bytes)
        cannotRead(pathOf(relative), ENOENT);
    return *std::move(bytes);
}

QStringList BookDir::entries(const QString &relative) const {
    const QString path = pathOf(relative);
    const int fd = openBeneath(m_fd, m_path, relative, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        cannotRead(path, ENOENT);
    // On success the stream owns fd and closedir closes it; only on failure is it closed by hand,
    // with errno saved before close can change it.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        ::close(fd);
        cannotRead(path, error);
    }
    QStringList names;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names.append(name);
    }
    ::closedir(dir);
    names.sort();
    return names;
}

QByteArray readPlainFile(const QString &path, qint64 largest) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Checked before the open so that a FIFO or device is not opened; readOpened checks again on
    // the descriptor, as the path may lead elsewhere by then.
    if (::stat(name.constData(), &st) != 0)
        cannotRead(path, errno);
    if (!S_ISREG(st.st_mode))
        throw BookError(say("%1: not a plain file", "%1: ليس ملفا عاديا").arg(path));
    const Fd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.fd < 0)
        cannotRead(path, errno);
    return readOpened(fd.fd, path, largest);
}

QString utf8Text(const QByteArray &bytes, const QString &path) {
    // A byte-order mark at the start, as Windows editors write one, is no part of the text.
    const QByteArrayView body = QByteArrayView(bytes).startsWith("\xEF\xBB\xBF")
                                    ? QByteArrayView(bytes).sliced(3)
                                    : QByteArrayView(bytes);
    QString text = QString::fromUtf8(body);
    // fromUtf8 puts U+FFFD in place of malformed bytes instead of failing, so bad input shows only
    // as text that encodes back to other bytes.
    if (text.toUtf8() != body)
        throw BookError(say("%1: is not UTF-8 text", "%1: ليس نصا بترميز UTF-8").arg(path));
    text.remove(QLatin1Char('\r'));
    return text;
}
