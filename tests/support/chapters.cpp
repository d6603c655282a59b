// SPDX-License-Identifier: MIT
#include "chapters.h"

#include "content/blobnames.h"
#include "base/error.h"
#include "content/package.h"
#include "content/staging.h"

#include <QFile>

namespace support {

// Copies the staged chapters from 1 upwards into dir until a lookup raises Error. The list is
// empty when there is no first chapter or a copy fails.
QStringList stageEveryChapter(const QString &dir) {
    QStringList files;
    for (int n = 1;; ++n) {
        try {
            lookupBlob(blob::chapterKind, blob::chapterName(n));
        } catch (const Error &) {
            return files; // past the last chapter
        }
        const QString file = dir + QStringLiteral("/chapter%1.rtf").arg(n);
        // QFile::copy() does not overwrite an existing file.
        QFile::remove(file);
        if (!QFile::copy(stageChapter(n), file))
            return {};
        files << file;
    }
}

} // namespace support
