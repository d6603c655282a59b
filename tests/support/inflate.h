// SPDX-License-Identifier: MIT
#pragma once

// Inflates a whole zlib stream in memory, for the tests and benchmarks that look at packed blobs
// from outside the program.

#include <QByteArray>
#include <QByteArrayView>
#include <zlib.h>

// The inflated bytes, or an empty array unless the stream ends (its Adler-32 checked) exactly
// where the data end. The output goes through a buffer of bufferSize bytes.
inline QByteArray inflateWhole(QByteArrayView packed, qsizetype bufferSize = 65536) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
    z.avail_in = uInt(packed.size());
    QByteArray out;
    QByteArray buffer(bufferSize, Qt::Uninitialized);
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(buffer.data());
        z.avail_out = uInt(buffer.size());
        status = inflate(&z, Z_NO_FLUSH);
        out.append(buffer.constData(), buffer.size() - qsizetype(z.avail_out));
    }
    inflateEnd(&z);
    return status == Z_STREAM_END && z.avail_in == 0 ? out : QByteArray();
}
