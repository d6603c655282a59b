// SPDX-License-Identifier: MIT
#include "storefile.h"

#include "base/writeall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// A descriptor closed when it goes.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    // Closes now, reporting whether the close (the last chance for a write error) went well.
    bool close() { return ::close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd;
};

} // namespace

std::optional<QByteArray> readStoreFile(const QString &path, qint64 largest) {
    // O_NONBLOCK: a FIFO opens at once rather than waiting for a writer, and is refused below.
    const Fd fd(::open(QFile::encodeName(path).constData(),
                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > largest)
        return std::nullopt;
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt; // cut while read, or unreadable: not a store to trust
        done += got;
    }
    return bytes;
}

bool storeFileAbsent(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT;
}

bool writeStoreFile(const QString &path, const QByteArray &bytes) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 ? !S_ISREG(st.st_mode) : errno != ENOENT)
        return false;
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QByteArray temporary = name + ".XXXXXX";
    Fd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    const bool written = writeAll(fd.get(), bytes.constData(), bytes.size()) &&
                         ::fsync(fd.get()) == 0 && fd.close() &&
                         ::rename(temporary.constData(), name.constData()) == 0;
    if (!written)
        ::unlink(temporary.constData());
    return written;
}
