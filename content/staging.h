#pragma once

#include <QString>
#include <functional>

// Every blob reaches its control through a file in the scratch directory: the per-user
// private directory $XDG_RUNTIME_DIR/qavelund (when that variable is an absolute path), else
// /tmp/qavelund-<uid>. The file names are fixed (1.jpg … 5.jpg, 1.txt, x.txt, 1.htm … 3.htm,
// 5.rtf).

QString scratchDirectory();
QString scratchPath(const QString &fileName);

// Makes the scratch directory (mode 0700) if it is absent; any failure is ignored.
void ensureScratchDirectory();

// Writes the blob unchanged to the named file and returns the file's path.
QString stageCopy(const QString &kind, const QString &name, const QString &fileName);

// Called with the size of every read from the inflater, the final read of 0 included.
using InflateReadProbe = std::function<void(qsizetype)>;

// Writes chapter n, inflated, to 5.rtf and returns the file's path.
QString stageChapter(int n, const InflateReadProbe &probe = {});

// Removes a staged file; a failure is ignored.
void deleteStaged(const QString &fileName);

// The size of the transfer buffer between the inflater and the chapter file.
inline constexpr qsizetype chapterTransferBufferSize = 4096;
