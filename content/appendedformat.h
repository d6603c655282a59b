// SPDX-License-Identifier: MIT
#pragma once

// The format of a book appended to the program's file, shared by the program that reads it and
// by qavelund-make that writes it. All numbers are little-endian.
//
//   the program's own bytes
//   the package:  u32 entry count, then that many index entries, then the blobs' bytes
//   the trailer:  magic, u64 package offset in the file, u64 package length,
//                 u32 format version, u32 CRC-32 of the package, magic (the file's last bytes)
//
// An index entry names one blob: kind and name in upper case ASCII, padded with NUL bytes (at
// least one), the language tag, the table it belongs to (the package proper or the pictures at
// twice the size), and the blob's offset (from the package's start) and size.

#include <QByteArray>
#include <QList>
#include <QtEndian>

namespace appended {

inline constexpr char magic[8] = {'Q', 'V', 'L', 'D', 'B', 'O', 'O', 'K'};
inline constexpr quint32 formatVersion = 1;

inline constexpr qsizetype kindField = 8;
inline constexpr qsizetype nameField = 24;
inline constexpr qsizetype entrySize = kindField + nameField + 2 + 1 + 1 + 4 + 8 + 8;
inline constexpr qsizetype countSize = 4;
inline constexpr qsizetype trailerSize = 8 + 8 + 8 + 4 + 4 + 8;

enum Table : quint8 { packageTable = 0, pictures2xTable = 1 };

struct Trailer {
    bool magicAtStart = false;
    bool magicAtEnd = false;
    quint64 offset = 0;
    quint64 length = 0;
    quint32 version = 0;
    quint32 checksum = 0;
};

// The last trailerSize bytes of a file.
inline Trailer readTrailer(const uchar *at) {
    Trailer t;
    t.magicAtStart = memcmp(at, magic, 8) == 0;
    t.offset = qFromLittleEndian<quint64>(at + 8);
    t.length = qFromLittleEndian<quint64>(at + 16);
    t.version = qFromLittleEndian<quint32>(at + 24);
    t.checksum = qFromLittleEndian<quint32>(at + 28);
    t.magicAtEnd = memcmp(at + 32, magic, 8) == 0;
    return t;
}

inline QByteArray trailerBytes(quint64 offset, quint64 length, quint32 checksum) {
    QByteArray out(trailerSize, '\0');
    auto *at = reinterpret_cast<uchar *>(out.data());
    memcpy(at, magic, 8);
    qToLittleEndian<quint64>(offset, at + 8);
    qToLittleEndian<quint64>(length, at + 16);
    qToLittleEndian<quint32>(formatVersion, at + 24);
    qToLittleEndian<quint32>(checksum, at + 28);
    memcpy(at + 32, magic, 8);
    return out;
}

struct Entry {
    QByteArray kind;
    QByteArray name;
    quint16 language = 0;
    Table table = packageTable;
    quint64 offset = 0;
    quint64 size = 0;
};

inline Entry readEntry(const uchar *at) {
    Entry e;
    e.kind = QByteArray(reinterpret_cast<const char *>(at), kindField);
    e.name = QByteArray(reinterpret_cast<const char *>(at + kindField), nameField);
    at += kindField + nameField;
    e.language = qFromLittleEndian<quint16>(at);
    e.table = Table(at[2]);
    e.offset = qFromLittleEndian<quint64>(at + 8);
    e.size = qFromLittleEndian<quint64>(at + 16);
    return e;
}

inline QByteArray entryBytes(const Entry &e) {
    QByteArray out(entrySize, '\0');
    auto *at = reinterpret_cast<uchar *>(out.data());
    memcpy(at, e.kind.constData(), size_t(qMin(e.kind.size(), kindField - 1)));
    memcpy(at + kindField, e.name.constData(), size_t(qMin(e.name.size(), nameField - 1)));
    at += kindField + nameField;
    qToLittleEndian<quint16>(e.language, at);
    at[2] = e.table;
    qToLittleEndian<quint64>(e.offset, at + 8);
    qToLittleEndian<quint64>(e.size, at + 16);
    return out;
}

} // namespace appended
