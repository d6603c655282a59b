// SPDX-License-Identifier: MIT
#include "fonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QResource>

void registerBookFonts() {
    // The faces are stored uncompressed in the program's resources, so each is registered over
    // the resource's own bytes, mapped from the executable, rather than read into a heap copy.
    for (const QString &file : QDir(QStringLiteral(":/fonts")).entryList(QDir::Files)) {
        const QResource face(QStringLiteral(":/fonts/") + file);
        const auto *bytes = reinterpret_cast<const char *>(face.data());
        QFontDatabase::addApplicationFontFromData(
            face.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(bytes, face.size())
                : face.uncompressedData());
    }
    QFont::insertSubstitution(QString::fromLatin1(windowFontFamily), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Noto Serif"));
}
