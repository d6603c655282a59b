// SPDX-License-Identifier: MIT
#pragma once

// Every chapter of the linked book, inflated by chapter staging into files of their own; a
// chapter with footnotes.

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace support {

// Stages chapter 1, 2, … in turn (the scratch directory must be ready) and copies each into
// dir as chapterN.rtf, until the book has no next chapter; returns the files in chapter order.
// A copy that cannot be written gives an empty list.
QStringList stageEveryChapter(const QString &dir);

// An RTF chapter of one-line Arabic paragraphs numbered 1001, 1002, ... with footnotes: note k
// (from 1) marked in paragraph marks[k - 1], its words the numbers 10000 k + 1, 10000 k + 2, ...,
// words[k - 1] of them.
QByteArray chapterWithNotes(int paragraphs, const QList<int> &marks, const QList<int> &words);

} // namespace support
