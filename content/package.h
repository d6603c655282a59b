// SPDX-License-Identifier: MIT
#pragma once

#include "blobnames.h"

#include <QByteArrayView>
#include <QString>

// One blob of the content package: kind and name stored in upper case, a language tag that
// takes no part in lookups, and the bytes as they lie in the executable.
struct PackageEntry {
    const char *kind;
    const char *name;
    unsigned short language;
    const char *data;
    qsizetype size;
};

// The table is generated from the book's sources by the content builder and linked in.
extern const PackageEntry packageEntries[];
extern const int packageEntryCount;
// Beside it, in a table of its own, the window pictures at twice the size (picture2xName).
extern const PackageEntry pictures2xEntries[];
extern const int pictures2xEntryCount;

// Looks a blob up by kind and name, ignoring ASCII case, in the program's package (the book
// appended to its file, else the linked-in one; ownpackage.h) and then among the pictures at
// twice the size. The view lies over the bytes in the executable: nothing is copied
// or decompressed. Throws "Resource %s not found" with the name as asked.
QByteArrayView lookupBlob(const QString &kind, const QString &name);
