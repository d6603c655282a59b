// SPDX-License-Identifier: MIT
// Staging the whole book as the search stages it, each chapter inflated into its file and read
// back for the control, against two floors: inflating the same blobs into memory only (the
// ratio is the cost of the scratch files), and inflating them into the same file and reading it
// back with the same safe system calls staging makes for it, and nothing more (the ratio is the
// cost of the rest: the directory's checks, the paths, the stream's bookkeeping).

#include "bench.h"

#include "base/writeall.h"
#include "content/package.h"
#include "content/stagedfiles.h"
#include "content/staging.h"
#include "support/inflate.h"

#include <QFile>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// One chapter inflated through a transfer buffer into the staged file, made anew as staging
// makes it: the old entry opened without following a link, checked, locked and removed, the
// new one created exclusively and locked, written, closed; then opened again as staging reads
// it back, checked and read whole.
qsizetype stageBare(int dir, const char *name, QByteArrayView packed) {
    const int old = ::openat(dir, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (old >= 0) {
        struct stat st {};
        if (::fstat(old, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(old, LOCK_EX | LOCK_NB) != 0 ||
            ::unlinkat(dir, name, 0) != 0)
            throw std::runtime_error("the old file stays");
        ::close(old);
    }
    const int fd = ::openat(dir, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        throw std::runtime_error("the file cannot be made");
    z_stream z{};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
    z.avail_in = uInt(packed.size());
    char buffer[chapterTransferBufferSize];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        if (!writeAll(fd, buffer, qsizetype(sizeof buffer - z.avail_out)))
            throw std::runtime_error("the file cannot be written");
    }
    inflateEnd(&z);
    ::close(fd);
    const int in = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0 || !S_ISREG(st.st_mode))
        throw std::runtime_error("the file cannot be read back");
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    const ssize_t read = ::read(in, bytes.data(), size_t(bytes.size()));
    ::close(in);
    return read;
}

} // namespace

void benchStaging() {
    const BenchScratch scratch;
    const int runs = 31;
    report("staging.book_ms", medianMs(runs, [] {
               for (int n = 1; n <= 12; ++n)
                   const StagedUse chapter(staged::chapterKept(n));
           }));
    volatile qsizetype sink = 0;
    report("staging.floor_ms", medianMs(runs, [&] {
               for (int n = 1; n <= 12; ++n)
                   sink = sink + inflateWhole(lookupBlob(blob::chapterKind, blob::chapterName(n)),
                                              chapterTransferBufferSize)
                                     .size();
           }));
    const int dir = ::open(QFile::encodeName(scratchDirectory()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const QByteArray name = QFile::encodeName(staged::chapterFile());
    report("staging.file_floor_ms", medianMs(runs, [&] {
               for (int n = 1; n <= 12; ++n)
                   sink = sink + stageBare(dir, name.constData(),
                                           lookupBlob(blob::chapterKind, blob::chapterName(n)));
           }));
    ::close(dir);
}
