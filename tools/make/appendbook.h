// SPDX-License-Identifier: MIT
#pragma once

#include "pack/book.h"

#include <QByteArray>

// The program's own bytes, without any book appended to it earlier; a program whose appended
// book is damaged is refused, and so is a file larger than a program could be.
inline constexpr qint64 largestProgram = qint64(1) << 30;
QByteArray programBytes(const QString &program);

// The package and its trailer, to follow `offset` bytes of program (content/appendedformat.h).
QByteArray appendedPackage(const Package &package, quint64 offset);
