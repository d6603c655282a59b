// SPDX-License-Identifier: MIT
#pragma once

#include "reader/marks.h"

#include <QList>
#include <QString>

// Chapter n's text as the reader's view holds it (its document's toRawText()): inflated from
// the package of the book the program carries, in memory, and read by the loading rule.
QString chapterTextOf(int n);

// The marks anchored in the book's text as it is now: every chapter that holds marks read as
// above; the marks of a chapter the book does not have are orphaned.
QList<Mark> anchoredInBook(QList<Mark> marks);

// The book's marks written out for the reader to keep: Markdown, in UTF-8. Every chapter of
// the book the program carries is read as above, the marks anchored in it, and the whole
// written at once: `file` is replaced by a
// new file renamed over it, or standard output takes it when `file` is "-". A failure throws
// an Error naming the file and the reason; nothing half written is left.
void exportMarks(const QList<Mark> &marks, const QString &file);
