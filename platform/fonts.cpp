// SPDX-License-Identifier: MIT
#include "fonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

void registerBookFonts() {
    for (const QString &file : QDir(QStringLiteral(":/fonts")).entryList(QDir::Files))
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + file);
    QFont::insertSubstitution(QString::fromLatin1(windowFontFamily), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Noto Serif"));
}
