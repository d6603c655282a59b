// SPDX-License-Identifier: MIT
#pragma once

#include "stagedfiles.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Every blob reaches its control through a file in the scratch directory, a directory of this
// user's alone: $XDG_RUNTIME_DIR/qavelund when XDG_RUNTIME_DIR is an absolute path to a
// directory the user owns with mode 0700, else /tmp/qavelund-<uid>. When that name is taken by
// something the user cannot use (a link, a file, another user's directory, one of the user's
// own open to others or holding entries of another user), or another running
// copy of the program holds it, the run takes a fresh directory of its own beside it (made by
// mkdtemp, named once on stderr, removed with its files when the program ends); when the
// directory takes no files (read-only, full), the fresh one is made in /tmp. The directory
// is opened once and every file is made, read back and removed relative to that handle, so no
// name is followed twice. The file names inside are fixed: the staged-file table
// (stagedfiles.h) names them.

// The directory this run stages into: the one held open, else the fixed name above.
QString scratchDirectory();
QString scratchPath(const QString &fileName);

// Makes the directory of the fixed name (mode 0700) if it is absent, then opens, checks and
// locks the directory this run stages into, unless the one held is still there. A directory of
// the user's own that is open to others, or that holds entries a staging could not replace, is
// left as it is, and a fresh one is taken beside it; one that cannot be made for want of room
// or of write access, in /tmp. Any other failure is ignored: the staging that follows fails
// instead.
void ensureScratchDirectory();

// Lets the directory go, as the program's end does: one made for this run goes with its files.
// For a process that ends without its static teardown.
void releaseScratchDirectory();

// Writes the blob unchanged to a new file of that name and returns the file's path. An older
// file of the name is replaced, never written through; one that another program holds locked,
// or that is read-only, is left as it was and the staging fails with "Cannot create file %s",
// as it does when no checked directory is held. An entry that is no plain file (a link, a FIFO,
// an empty directory) is removed first, a link as a link; a directory holding entries is left,
// and the run moves to a fresh directory as below. A directory that takes
// no files (a read-only one, one without room) is left as it is: the run moves to a fresh one
// in /tmp and stages there, once; what fails there fails as anywhere.
QString stageCopy(const QString &kind, const QString &name, const QString &fileName);

// Called with the size of every read from the inflater, the final read of 0 included.
using InflateReadProbe = std::function<void(qsizetype)>;

// Writes chapter n, inflated, to the chapter file, made as stageCopy makes its file, and
// returns the file's path.
QString stageChapter(int n, const InflateReadProbe &probe = {});

// The bytes of a staged file, read back through the directory held: a name that is no plain
// file (a link, a FIFO, a directory), or none at all, fails with "Cannot open file %s" before
// any byte is read, without following the link or waiting for the FIFO's writer.
QByteArray readStaged(const QString &fileName);

// Removes a staged file; a failure is ignored.
void deleteStaged(const QString &fileName);

// The size of the transfer buffer between the inflater and the chapter file.
inline constexpr qsizetype chapterTransferBufferSize = 4096;

// One row of the staged-file table in use: the file staged and read back at once, so that its
// consumer loads what the staging made and never opens the file by its name. When the
// handle goes, the file goes with it if its row says so; but not when the handle goes because
// an error is on its way out: a failure abandons the rest of the handler, the deletion
// included, so the file stays as the failure left it, until the run ends (the end, a signal's
// included, removes it when the name still holds that very file).
class StagedUse {
public:
    // Makes sure of the scratch directory where the row says so, stages the row's blob and
    // reads the file back through the descriptor it was written with.
    explicit StagedUse(const staged::File &row);
    ~StagedUse();
    StagedUse(const StagedUse &) = delete;
    StagedUse &operator=(const StagedUse &) = delete;

    const QString &file() const { return m_file; }
    const QString &path() const { return m_path; }
    // What the consumer loads: the file's bytes as read back.
    const QByteArray &bytes() const { return m_bytes; }

private:
    QString m_file;
    QString m_path;
    QByteArray m_bytes;
    bool m_deleted;
    int m_errorsOnTheirWay;
};
