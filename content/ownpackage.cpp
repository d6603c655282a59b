// SPDX-License-Identifier: MIT
#include "ownpackage.h"

#include "appendedformat.h"
#include "base/error.h"

#include <QFile>
#include <cerrno>
#include <elf.h>
#include <fcntl.h>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// The file opened at path, named file in errors, closed when this goes.
class OpenFile {
public:
    OpenFile(const QString &path, const QString &file)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)), m_file(file) {
        struct stat st {};
        if (m_fd < 0 || fstat(m_fd, &st) != 0 || st.st_size <= 0) {
            if (m_fd >= 0)
                ::close(m_fd);
            throw Error(QStringLiteral("%1: cannot be read").arg(file));
        }
        m_size = quint64(st.st_size);
    }
    ~OpenFile() { ::close(m_fd); }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;

    quint64 size() const { return m_size; }
    // Reads length bytes at offset, all of them, else false.
    bool readAt(void *to, quint64 length, quint64 offset) const {
        auto *at = static_cast<char *>(to);
        while (length > 0) {
            const ssize_t n = ::pread(m_fd, at, length, off_t(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            at += n;
            offset += quint64(n);
            length -= quint64(n);
        }
        return true;
    }
    // The whole file mapped read-only; the mapping is never undone, as the blobs' views lie in it.
    const uchar *map() const {
        void *map = mmap(nullptr, size_t(m_size), PROT_READ, MAP_PRIVATE, m_fd, 0);
        if (map == MAP_FAILED)
            throw Error(QStringLiteral("%1: cannot be read").arg(m_file));
        return static_cast<const uchar *>(map);
    }

private:
    int m_fd;
    QString m_file;
    quint64 m_size = 0;
};

// Where the program's own bytes end: the furthest extent of its ELF header, its program and
// section header tables and what they describe. Whatever follows was appended. Not a 64-bit
// ELF file, or tables that lie beyond the file's end: none. The tables are read, not mapped:
// the section headers lie at the end of the file, and a fault there would have the kernel read
// megabytes around them (the debugging sections) into memory at every cold start.
std::optional<quint64> programEnd(const OpenFile &file) {
    const quint64 size = file.size();
    Elf64_Ehdr header;
    if (size < sizeof header || !file.readAt(&header, sizeof header, 0) ||
        memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return std::nullopt;
    quint64 end = header.e_ehsize;
    bool within = true;
    const auto reach = [&](quint64 offset, quint64 length) {
        within = within && offset <= size && length <= size - offset;
        end = qMax(end, offset + length);
    };
    reach(header.e_phoff, quint64(header.e_phnum) * header.e_phentsize);
    reach(header.e_shoff, quint64(header.e_shnum) * header.e_shentsize);
    if (!within || header.e_phentsize < sizeof(Elf64_Phdr) ||
        (header.e_shnum > 0 && header.e_shentsize < sizeof(Elf64_Shdr)))
        return std::nullopt;
    QByteArray table(qsizetype(header.e_phnum) * header.e_phentsize, Qt::Uninitialized);
    if (!file.readAt(table.data(), quint64(table.size()), header.e_phoff))
        return std::nullopt;
    for (quint16 i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        memcpy(&segment, table.constData() + quint64(i) * header.e_phentsize, sizeof segment);
        reach(segment.p_offset, segment.p_filesz);
    }
    table.resize(qsizetype(header.e_shnum) * header.e_shentsize);
    if (!file.readAt(table.data(), quint64(table.size()), header.e_shoff))
        return std::nullopt;
    for (quint16 i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section;
        memcpy(&section, table.constData() + quint64(i) * header.e_shentsize, sizeof section);
        if (section.sh_type != SHT_NOBITS)
            reach(section.sh_offset, section.sh_size);
    }
    return within ? std::optional<quint64>(end) : std::nullopt;
}

// Takes the whole fixed-width field, padding included. At least one character and one NUL are
// required, so a field that passes can be read through constData() as a C string, as readIndex
// does for the entries.
bool isStoredName(const QByteArray &field) {
    const qsizetype end = field.indexOf('\0');
    if (end <= 0)
        return false;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        // Before the first NUL stands printable ASCII without blanks or lower case; from there on
        // only NULs may follow. "RTF" and five NULs passes, "RTF", a NUL and "X" does not.
        if (i < end ? !(c > ' ' && c < 0x7F && !(c >= 'a' && c <= 'z')) : c != '\0')
            return false;
    }
    return true;
}

void readIndex(FilePackage &package, const uchar *start, quint64 length) {
    if (length < quint64(appended::countSize))
        throw damagedBook(package.file, QStringLiteral("the index is cut short"));
    const quint32 count = qFromLittleEndian<quint32>(start);
    const quint64 blobsStart = appended::countSize + quint64(count) * appended::entrySize;
    if (blobsStart > length)
        throw damagedBook(package.file, QStringLiteral("the index is cut short"));
    package.names.reserve(2 * size_t(count)); // the entries point into it: it must not move
    for (quint32 i = 0; i < count; ++i) {
        const appended::Entry e =
            appended::readEntry(start + appended::countSize + quint64(i) * appended::entrySize);
        if (!isStoredName(e.kind) || !isStoredName(e.name) || e.table > appended::pictures2xTable)
            throw damagedBook(package.file, QStringLiteral("index entry %1 is not valid").arg(i + 1));
        if (e.offset < blobsStart || e.offset > length || e.size > length - e.offset)
            throw damagedBook(package.file,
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

Error damagedBook(const QString &file, const QString &fault) {
    return Error(QStringLiteral("%1: the book appended to the program is damaged: %2")
                     .arg(file, fault));
}

// The package of the file opened at path, named file in errors. The program's own bytes alone
// carry the linked-in book; anything after them must be exactly the book qavelund-make
// appended, its trailer the file's last bytes.
std::unique_ptr<FilePackage> readPackage(const QString &path, const QString &file) {
    auto package = std::make_unique<FilePackage>();
    package->file = file;
    const OpenFile opened(path, file);
    const quint64 size = opened.size();
    const std::optional<quint64> own = programEnd(opened);
    if (!own)
        throw Error(QStringLiteral("%1: not a whole program").arg(file));
    if (*own == size) {
        package->blobs.assign(packageEntries, packageEntries + packageEntryCount);
        package->pictures2x.assign(pictures2xEntries, pictures2xEntries + pictures2xEntryCount);
        return package;
    }
    if (size - *own < quint64(appended::trailerSize))
        throw damagedBook(file, QStringLiteral("the trailer is not at the end of the file"));
    const uchar *const map = opened.map();
    const appended::Trailer t = appended::readTrailer(map + size - appended::trailerSize);
    if (!t.magicAtStart && !t.magicAtEnd)
        throw damagedBook(file, QStringLiteral("the trailer is not at the end of the file"));
    if (!t.magicAtStart || !t.magicAtEnd)
        throw damagedBook(file, QStringLiteral("the trailer's mark is broken"));
    if (t.version != appended::formatVersion)
        throw damagedBook(file, QStringLiteral("format version %1 is not known").arg(t.version));
    const quint64 room = size - appended::trailerSize;
    if (t.offset != *own || t.length != room - t.offset)
        throw damagedBook(file, QStringLiteral("the trailer's offset and length do not fit the file"));
    const uchar *start = map + t.offset;
    quint64 crc = crc32(0L, Z_NULL, 0);
    for (quint64 done = 0; done < t.length;) {
        const uInt chunk = uInt(qMin<quint64>(t.length - done, 1u << 30));
        crc = crc32(crc, start + done, chunk);
        done += chunk;
    }
    if (crc != t.checksum)
        throw damagedBook(file, QStringLiteral("the checksum does not match"));
    readIndex(*package, start, t.length);
    package->appended = true;
    package->checksum = t.checksum;
    return package;
}

std::unique_ptr<FilePackage> readFilePackage(const QString &file) {
    return readPackage(file, file);
}

// Read through the link itself: the very file this process runs, even once its name has been
// taken by another file since; named by where the link points.
const FilePackage &ownPackage() {
    static const std::unique_ptr<FilePackage> own = readPackage(
        QStringLiteral("/proc/self/exe"), QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    return *own;
}
