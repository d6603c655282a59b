// SPDX-License-Identifier: MIT
#pragma once

// Every chapter of the linked book, inflated by chapter staging into files of their own.

#include <QStringList>

namespace support {

// Stages chapter 1, 2, … in turn (the scratch directory must be ready) and copies each into
// dir as chapterN.rtf, until the book has no next chapter; returns the files in chapter order.
// A copy that cannot be written gives an empty list.
QStringList stageEveryChapter(const QString &dir);

} // namespace support
