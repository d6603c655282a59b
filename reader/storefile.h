// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The reader's files on disk, read and written whole, so a crash or a full disk never leaves
// half of one.

// The bytes of the plain file at `path`, at most `largest` of them. None when there is no
// such file, when the name holds anything else (a FIFO, a directory, a link, a device: never
// opened for long or followed, so nothing blocks), or when it cannot be read or is larger.
std::optional<QByteArray> readStoreFile(const QString &path, qint64 largest);

// Whether `path` names nothing yet (so a write may make it).
bool storeFileAbsent(const QString &path);

// Writes `bytes` to a new file beside `path`, flushed to the disk, then renames it over
// `path`: a reader of `path` sees the old bytes or the new ones. Every step is checked; on a
// failure (a full disk among them) the new file goes and `path` keeps what it held. Nothing
// is written over a name that holds anything but a plain file. Returns whether it was written.
bool writeStoreFile(const QString &path, const QByteArray &bytes);
