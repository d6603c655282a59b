// SPDX-License-Identifier: MIT
#include "debarchive.h"

#include "base/say.h"
#include "pack/bookerror.h"

#include <QSet>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <zlib.h>

namespace {

// Tar's unit of size: a header fills one block, a file's bytes are padded to whole blocks and two
// empty ones end the archive.
constexpr int block = 512;

void putOctal(char *field, int width, qint64 value) {
    // width - 1 digits and the terminating NUL, as tar has them
    std::snprintf(field, size_t(width), "%0*llo", width - 1, static_cast<unsigned long long>(value));
}

// One ustar header; a name longer than the name field is split at a slash into the prefix.
QByteArray header(const QByteArray &name, qint64 size, int mode, char type, qint64 mtime) {
    // Zeroed from the start, so the fields not written below read as empty and a short name ends
    // in a NUL.
    QByteArray h(block, '\0');
    char *p = h.data();
    QByteArray prefix, rest = name;
    if (rest.size() > 100) {
        // Searching from index 155 keeps the prefix within its 155 bytes. The last slash found
        // leaves the shortest rest, so if that is over 100 bytes no other cut would do.
        const qsizetype cut = rest.lastIndexOf('/', std::min<qsizetype>(155, rest.size() - 1));
        if (cut <= 0 || rest.size() - cut - 1 > 100)
            throw BookError(say("a name too long for the package: %1",
                                "اسم أطول مما تحتمله الحزمة: %1")
                                .arg(QString::fromUtf8(name)));
        prefix = rest.left(cut);
        rest = rest.mid(cut + 1);
    }
    std::memcpy(p, rest.constData(), size_t(rest.size()));
    putOctal(p + 100, 8, mode);
    putOctal(p + 108, 8, 0);
    putOctal(p + 116, 8, 0);
    putOctal(p + 124, 12, size);
    putOctal(p + 136, 12, mtime);
    // The checksum counts its own field as eight spaces, so they go in before the sum; the digits
    // and NUL written afterwards leave the eighth in place.
    std::memset(p + 148, ' ', 8);
    p[156] = type;
    // The literal is in two pieces because "\000" in one would be read as a single octal escape.
    std::memcpy(p + 257, "ustar\0" "00", 8);
    std::memcpy(p + 265, "root", 4);
    std::memcpy(p + 297, "root", 4);
    std::memcpy(p + 345, prefix.constData(), size_t(prefix.size()));
    unsigned sum = 0;
    // Bytes are added unsigned: where char is signed, the UTF-8 bytes of an Arabic name would
    // otherwise lower the sum.
    for (const char c : h)
        sum += static_cast<unsigned char>(c);
    std::snprintf(p + 148, 8, "%06o", sum);
    return h;
}

} // namespace

QByteArray gzipped(const QByteArray &bytes) {
    z_stream z{};
    // 31: a gzip wrapper with no name and no time in it, as `gzip -n` writes
    if (deflateInit2(&z, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw BookError(say("zlib cannot start", "تعذر بدء zlib"));
    // deflateBound gives room for the whole result, so one call with Z_FINISH is enough and any
    // status but Z_STREAM_END is a failure.
    QByteArray out(qsizetype(deflateBound(&z, uLong(bytes.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int status = deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    if (status != Z_STREAM_END)
        throw BookError(say("zlib cannot pack the package", "تعذر على zlib ضغط الحزمة"));
    return out;
}

QByteArray gzipTar(const QList<ArchiveFile> &files, qint64 mtime) {
    QByteArray tar;
    QSet<QByteArray> folders;
    tar += header("./", 0, 0755, '5', mtime);
    for (const ArchiveFile &file : files) {
        // "usr/bin/book" yields "usr/" and then "usr/bin/", so a parent is entered before its
        // child.
        for (qsizetype slash = file.path.indexOf('/'); slash > 0;
             slash = file.path.indexOf('/', slash + 1)) {
            const QByteArray folder = file.path.left(slash + 1);
            if (!folders.contains(folder)) {
                folders.insert(folder);
                tar += header("./" + folder, 0, 0755, '5', mtime);
            }
        }
        tar += header("./" + file.path, file.bytes.size(), file.mode, '0', mtime);
        tar += file.bytes;
        // 1000 bytes get 24 of padding; the outer remainder keeps 1024 bytes from getting a whole
        // block more.
        tar += QByteArray((block - file.bytes.size() % block) % block, '\0');
    }
    tar += QByteArray(2 * block, '\0');
    return gzipped(tar);
}

QByteArray debArchive(const QByteArray &controlTarGz, const QByteArray &dataTarGz, qint64 mtime) {
    QByteArray ar("!<arch>\n");
    const auto member = [&](const char *name, const QByteArray &bytes) {
        // The fields add up to 60 characters; the 61st is snprintf's NUL, which is not appended.
        char h[61];
        std::snprintf(h, sizeof h, "%-16s%-12lld%-6d%-6d%-8s%-10lld`\n", name,
                      static_cast<long long>(mtime), 0, 0, "100644",
                      static_cast<long long>(bytes.size()));
        ar.append(h, 60);
        ar += bytes;
        // Members start at even offsets; this newline is not counted in the member's size.
        if (bytes.size() % 2)
            ar += '\n';
    };
    member("debian-binary", "2.0\n");
    member("control.tar.gz", controlTarGz);
    member("data.tar.gz", dataTarGz);
    return ar;
}
