// SPDX-License-Identifier: MIT
#include "ownpackage.h"

#include "appendedformat.h"
#include "base/error.h"

#include <QFileInfo>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

Error damaged(const QString &file, const QString &fault) {
    return Error(QStringLiteral("%1: the book appended to the program is damaged: %2")
                     .arg(file, fault));
}

// The whole file, mapped read-only; the mapping is never undone, as the blobs' views lie in it.
std::pair<const uchar *, quint64> mapFile(const QString &file) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Error(QStringLiteral("%1: cannot be read").arg(file));
    struct stat st {};
    void *map = MAP_FAILED;
    if (fstat(fd, &st) == 0 && st.st_size > 0)
        map = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED)
        throw Error(QStringLiteral("%1: cannot be read").arg(file));
    return {static_cast<const uchar *>(map), quint64(st.st_size)};
}

bool isStoredName(const QByteArray &field) {
    const qsizetype end = field.indexOf('\0');
    if (end <= 0)
        return false;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (i < end ? !(c > ' ' && c < 0x7F && !(c >= 'a' && c <= 'z')) : c != '\0')
            return false;
    }
    return true;
}

void readIndex(FilePackage &package, const uchar *start, quint64 length) {
    if (length < quint64(appended::countSize))
        throw damaged(package.file, QStringLiteral("the index is cut short"));
    const quint32 count = qFromLittleEndian<quint32>(start);
    const quint64 blobsStart = appended::countSize + quint64(count) * appended::entrySize;
    if (blobsStart > length)
        throw damaged(package.file, QStringLiteral("the index is cut short"));
    package.names.reserve(2 * size_t(count)); // the entries point into it: it must not move
    for (quint32 i = 0; i < count; ++i) {
        const appended::Entry e =
            appended::readEntry(start + appended::countSize + quint64(i) * appended::entrySize);
        if (!isStoredName(e.kind) || !isStoredName(e.name) || e.table > appended::pictures2xTable)
            throw damaged(package.file, QStringLiteral("index entry %1 is not valid").arg(i + 1));
        if (e.offset < blobsStart || e.offset > length || e.size > length - e.offset)
            throw damaged(package.file,
                          QStringLiteral("index entry %1 lies outside the package").arg(i + 1));
        package.names.push_back(e.kind);
        package.names.push_back(e.name);
        (e.table == appended::packageTable ? package.blobs : package.pictures2x)
            .push_back({package.names[package.names.size() - 2].constData(),
                        package.names.back().constData(), e.language,
                        reinterpret_cast<const char *>(start + e.offset), qsizetype(e.size)});
    }
}

} // namespace

std::unique_ptr<FilePackage> readFilePackage(const QString &file) {
    auto package = std::make_unique<FilePackage>();
    package->file = file;
    const auto [map, size] = mapFile(file);
    const appended::Trailer t =
        size >= quint64(appended::trailerSize) ? appended::readTrailer(map + size - appended::trailerSize)
                                               : appended::Trailer{};
    if (!t.magicAtStart && !t.magicAtEnd) {
        munmap(const_cast<uchar *>(map), size_t(size));
        package->blobs.assign(packageEntries, packageEntries + packageEntryCount);
        package->pictures2x.assign(pictures2xEntries, pictures2xEntries + pictures2xEntryCount);
        return package;
    }
    if (!t.magicAtStart || !t.magicAtEnd)
        throw damaged(file, QStringLiteral("the trailer's mark is broken"));
    if (t.version != appended::formatVersion)
        throw damaged(file, QStringLiteral("format version %1 is not known").arg(t.version));
    const quint64 room = size - appended::trailerSize;
    if (t.offset > room || t.length != room - t.offset)
        throw damaged(file, QStringLiteral("the trailer's offset and length do not fit the file"));
    const uchar *start = map + t.offset;
    quint64 crc = crc32(0L, Z_NULL, 0);
    for (quint64 done = 0; done < t.length;) {
        const uInt chunk = uInt(qMin<quint64>(t.length - done, 1u << 30));
        crc = crc32(crc, start + done, chunk);
        done += chunk;
    }
    if (crc != t.checksum)
        throw damaged(file, QStringLiteral("the checksum does not match"));
    readIndex(*package, start, t.length);
    package->appended = true;
    package->checksum = t.checksum;
    return package;
}

const FilePackage &ownPackage() {
    static const std::unique_ptr<FilePackage> own =
        readFilePackage(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    return *own;
}
