// SPDX-License-Identifier: MIT
// The floor of the start-up figure: a bare borderless Qt window, centred, showing the splash
// picture, and nothing else.

#include "content/package.h"
#include "windows/layout.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QLabel window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setPixmap(QPixmap::fromImage(QImage::fromData(
        lookupBlob(blob::pictureKind, QString::fromLatin1(layout::splash.picture)), "jpeg")));
    window.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window.setFixedSize(552, 316);
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    window.move((area.width() - 552) / 2, (area.height() - 316) / 2);
    window.show();
    return app.exec();
}
