#include "staging.h"

#include "error.h"
#include "package.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

[[noreturn]] void cannotCreate(const QString &path) {
    throw Error(QStringLiteral("Cannot create file %1").arg(path));
}

// The directory must be ours alone: a real directory, not a link, owned by this user, with no
// group or other access. Anything else could let another user redirect our writes.
void checkScratchDirectory(const QString &filePath) {
    struct stat st {};
    const QByteArray dir = QFile::encodeName(scratchDirectory());
    if (::lstat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0)
        cannotCreate(filePath);
}

// A staged file held open for the length of one staging. Opening it takes an exclusive lock
// (the file is not shared while it is written), so a file that is busy elsewhere is left as
// it was. The new bytes overwrite the old ones in place and the file is cut to what was
// written when it closes, whatever ended the staging: rewriting a file of about the same size
// then costs no block allocation.
class StagedFile {
public:
    explicit StagedFile(const QString &path) : m_path(path) {
        checkScratchDirectory(path);
        const QByteArray native = QFile::encodeName(path);
        m_fd = ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                      0600);
        if (m_fd < 0)
            cannotCreate(path);
        struct stat st {};
        if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) ||
            ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(m_fd);
            cannotCreate(path);
        }
    }
    // A staging that fails on the way still cuts the file to the bytes written so far.
    ~StagedFile() {
        if (m_fd >= 0) {
            cutToWritten();
            ::close(m_fd);
        }
    }
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    void write(const char *data, qsizetype size) {
        while (size > 0) {
            const ssize_t written = ::write(m_fd, data, static_cast<size_t>(size));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                throw Error(QStringLiteral("Stream write error"));
            data += written;
            size -= written;
            m_written += written;
        }
    }

    // Ends a staging that wrote everything: a file that cannot be cut to its new length
    // would keep the tail of a longer older one, so that is a failed write.
    QString close() {
        const bool cut = cutToWritten();
        ::close(m_fd);
        m_fd = -1;
        if (!cut)
            throw Error(QStringLiteral("Stream write error"));
        return m_path;
    }

private:
    bool cutToWritten() {
        int status;
        do
            status = ::ftruncate(m_fd, m_written);
        while (status != 0 && errno == EINTR);
        return status == 0;
    }

    QString m_path;
    int m_fd = -1;
    off_t m_written = 0;
};

// A zlib inflater over a blob that hands out inflated bytes on request, like a stream: every
// read fills the buffer unless the stream ends first; after the end, and after a stream that
// breaks off early, reads return 0.
class ChapterInflater {
public:
    explicit ChapterInflater(QByteArrayView packed) {
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
        m_stream.avail_in = static_cast<uInt>(packed.size());
        // "error" is the platform's own word for a stream that cannot be read, kept as it is.
        if (inflateInit(&m_stream) != Z_OK)
            throw Error(QStringLiteral("error"));
    }
    ~ChapterInflater() { inflateEnd(&m_stream); }
    ChapterInflater(const ChapterInflater &) = delete;
    ChapterInflater &operator=(const ChapterInflater &) = delete;

    qsizetype read(char *buffer, qsizetype capacity) {
        m_stream.next_out = reinterpret_cast<Bytef *>(buffer);
        m_stream.avail_out = static_cast<uInt>(capacity);
        while (!m_finished && m_stream.avail_out > 0) {
            const int status = inflate(&m_stream, Z_NO_FLUSH);
            if (status == Z_STREAM_END || (status == Z_BUF_ERROR && m_stream.avail_in == 0))
                m_finished = true; // the end marker, or a stream cut short: no more bytes
            else if (status != Z_OK)
                throw Error(QStringLiteral("error")); // the platform's word, as above
        }
        return capacity - m_stream.avail_out;
    }

private:
    z_stream m_stream{};
    bool m_finished = false;
};

} // namespace

QString scratchDirectory() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/'))
        return QFile::decodeName(runtime) + QStringLiteral("/qavelund");
    return QStringLiteral("/tmp/qavelund-%1").arg(::geteuid());
}

QString scratchPath(const QString &fileName) {
    return scratchDirectory() + QLatin1Char('/') + fileName;
}

void ensureScratchDirectory() {
    const QByteArray dir = QFile::encodeName(scratchDirectory());
    ::mkdir(dir.constData(), 0700);
}

QString stageCopy(const QString &kind, const QString &name, const QString &fileName) {
    const QByteArrayView blob = lookupBlob(kind, name);
    StagedFile file(scratchPath(fileName));
    file.write(blob.data(), blob.size());
    return file.close();
}

QString stageChapter(int n, const InflateReadProbe &probe) {
    StagedFile file(scratchPath(QStringLiteral("5.rtf")));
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
    return file.close();
}

void deleteStaged(const QString &fileName) {
    const QByteArray path = QFile::encodeName(scratchPath(fileName));
    ::unlink(path.constData());
}
