// SPDX-License-Identifier: MIT
#include "appendbook.h"

#include "content/appendedformat.h"
#include "pack/bookerror.h"
#include "pack/bookfiles.h"

#include "base/say.h"

#include <zlib.h>

// Takes a previously appended book off a program and builds the bytes of a new one. A package is
// laid out as a blob count, one entry for each blob, the blobs' data and a trailer; programBytes
// reads that trailer from the end of the file to find where to cut.
QByteArray programBytes(const QString &program) {
    QByteArray bytes = readPlainFile(program, largestProgram);
    if (bytes.size() < appended::trailerSize)
        return bytes;
    const appended::Trailer t = appended::readTrailer(
        reinterpret_cast<const uchar *>(bytes.constData()) + bytes.size() - appended::trailerSize);
    // With neither magic the file is a plain program; with just one it goes on to be refused
    // below.
    if (!t.magicAtStart && !t.magicAtEnd)
        return bytes;
    const quint64 room = quint64(bytes.size() - appended::trailerSize);
    // The offset is tested first because the unsigned subtraction would wrap. With room 1000 and
    // offset 900, the length must be exactly 100.
    if (!t.magicAtStart || !t.magicAtEnd || t.offset > room || t.length != room - t.offset)
        throw BookError(say("%1: the book appended to the program is damaged",
                            "%1: الكتاب الملحق بالبرنامج تالف")
                            .arg(program));
    bytes.truncate(qsizetype(t.offset));
    return bytes;
}

QByteArray appendedPackage(const Package &package, quint64 offset) {
    QList<std::pair<const Blob *, appended::Table>> blobs;
    for (const Blob &b : package.blobs)
        blobs.append({&b, appended::packageTable});
    for (const Blob &b : package.pictures2x)
        blobs.append({&b, appended::pictures2xTable});
    QByteArray index(appended::countSize, '\0');
    qToLittleEndian<quint32>(quint32(blobs.size()), index.data());
    QByteArray data;
    // Blob offsets count from the start of the package, not of the program.
    const quint64 dataStart = appended::countSize + quint64(blobs.size()) * appended::entrySize;
    for (const auto &[b, table] : blobs) {
        index += appended::entryBytes({b->kind, b->name, arabicLanguage, table,
                                       dataStart + quint64(data.size()), quint64(b->bytes.size())});
        data += b->bytes;
    }
    const QByteArray whole = index + data;
    const auto crc =
        quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(whole.constData()),
                      uInt(whole.size())));
    return whole + appended::trailerBytes(offset, quint64(whole.size()), crc);
}
