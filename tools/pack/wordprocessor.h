// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// A chapter a word processor saved in its own format (.odt, .docx, .doc), converted to RTF by
// LibreOffice when it is installed: headless, with a profile of its own that goes with the
// conversion, on a copy of the bytes already read, within a time limit. Refused with a
// BookError naming `path` when LibreOffice is missing (saying how to go on), fails or takes
// too long.
QByteArray convertedToRtf(const QByteArray &bytes, const QString &path);
