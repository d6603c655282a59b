// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// Encodes text to Windows-1256; a character the code page lacks is refused with the file and
// the line where it stands.
QByteArray encode1256(const QString &text, const QString &file);
