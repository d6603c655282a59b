// SPDX-License-Identifier: MIT
#include "chapterinflater.h"

#include "base/error.h"

ChapterInflater::ChapterInflater(QByteArrayView packed) {
    m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
    m_stream.avail_in = static_cast<uInt>(packed.size());
    // "error" is the original program's own word for a stream that cannot be read, kept as it is.
    if (inflateInit(&m_stream) != Z_OK)
        throw Error(QStringLiteral("error"));
}

ChapterInflater::~ChapterInflater() {
    inflateEnd(&m_stream);
}

qsizetype ChapterInflater::read(char *buffer, qsizetype capacity) {
    m_stream.next_out = reinterpret_cast<Bytef *>(buffer);
    m_stream.avail_out = static_cast<uInt>(capacity);
    while (!m_finished && m_stream.avail_out > 0) {
        const int status = inflate(&m_stream, Z_NO_FLUSH);
        m_complete = status == Z_STREAM_END;
        if (m_complete || (status == Z_BUF_ERROR && m_stream.avail_in == 0))
            m_finished = true; // the end marker, or a stream cut short: no more bytes
        else if (status != Z_OK)
            throw Error(QStringLiteral("error")); // the original's word, as above
    }
    return capacity - m_stream.avail_out;
}

QByteArray inflatedInMemory(QByteArrayView packed) {
    ChapterInflater inflater(packed);
    QByteArray whole;
    char buffer[65536];
    for (qsizetype got; (got = inflater.read(buffer, sizeof buffer)) > 0;)
        whole.append(buffer, got);
    return whole;
}
