// SPDX-License-Identifier: MIT
#include "fonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QResource>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Registering a face reads most of it (its character map, names and metrics); of those pages
// only the ones drawing needs are wanted later. The pages wholly inside the face are let go, as
// the bytes are the program's own read-only file mapping: what is read again comes back from
// the file.
void letGoOfPages(const char *bytes, qint64 size) {
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr first = (quintptr(bytes) + page - 1) & ~(page - 1);
    const quintptr end = (quintptr(bytes) + quintptr(size)) & ~(page - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_DONTNEED);
}

} // namespace

void registerBookFonts() {
    // The faces are stored uncompressed in the program's resources, so each is registered over
    // the resource's own bytes, mapped from the executable, rather than read into a heap copy.
    for (const QString &file : QDir(QStringLiteral(":/fonts")).entryList(QDir::Files)) {
        const QResource face(QStringLiteral(":/fonts/") + file);
        const auto *bytes = reinterpret_cast<const char *>(face.data());
        if (face.compressionAlgorithm() != QResource::NoCompression) {
            QFontDatabase::addApplicationFontFromData(face.uncompressedData());
            continue;
        }
        QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(bytes, face.size()));
        letGoOfPages(bytes, face.size());
    }
    QFont::insertSubstitution(QString::fromLatin1(windowFontFamily), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Noto Serif"));
}
