// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <zlib.h>

// A zlib inflater over a packed chapter that hands out inflated bytes on request, like a
// stream: every read fills the buffer unless the stream ends first; after the end, and after a
// stream that breaks off early, reads return 0. Data that are no zlib stream throw "error".
class ChapterInflater {
public:
    explicit ChapterInflater(QByteArrayView packed);
    ~ChapterInflater();
    ChapterInflater(const ChapterInflater &) = delete;
    ChapterInflater &operator=(const ChapterInflater &) = delete;

    qsizetype read(char *buffer, qsizetype capacity);
    // Whether the stream has reached its end marker (not merely run out of bytes).
    bool complete() const { return m_complete; }

private:
    z_stream m_stream{};
    bool m_finished = false;
    bool m_complete = false;
};

// The whole of a packed chapter inflated in memory, for what reads a chapter without the
// scratch directory (the reading window's lengths, the marks found again off screen).
QByteArray inflatedInMemory(QByteArrayView packed);
