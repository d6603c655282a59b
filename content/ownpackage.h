// SPDX-License-Identifier: MIT
#pragma once

#include "base/error.h"
#include "package.h"

#include <QString>
#include <memory>
#include <vector>

// The package a program file carries: the one linked in, or a book appended to the file after
// it (appendedformat.h), which is preferred. The file is mapped read-only and stays mapped for
// the life of the process, so the blobs are read where they lie.
struct FilePackage {
    QString file;
    bool appended = false;
    quint32 checksum = 0; // the appended package's CRC-32, as its trailer gives it
    std::vector<PackageEntry> blobs;
    std::vector<PackageEntry> pictures2x;
    std::vector<QByteArray> names; // the appended entries' kinds and names, NUL-terminated
};

// Reads the package of the program `file`: the linked-in tables when the file ends with the
// program's own bytes, else the book appended after them, which must end in its trailer. A
// file that is not a whole program, a trailer that is not the file's last bytes, or a damaged
// trailer, checksum or index throws an Error whose message names the file and the fault.
std::unique_ptr<FilePackage> readFilePackage(const QString &file);

// The package of the running program's own file, read through /proc/self/exe once; throws as
// above.
const FilePackage &ownPackage();

// The error of a damaged appended book: the file and the fault, in one line.
Error damagedBook(const QString &file, const QString &fault);
