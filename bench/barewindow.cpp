// SPDX-License-Identifier: MIT
// The floor of the start-up figure: a bare borderless Qt window, centred, showing the splash
// picture, and nothing else. It links Qt alone, nothing of the program, and reads its picture
// once from a plain file (SPLASH_PICTURE, the generated background the splash shows).

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QFile file(QStringLiteral(SPLASH_PICTURE));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QLabel window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setPixmap(QPixmap::fromImage(QImage::fromData(file.readAll(), "jpeg")));
    file.close();
    window.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window.setFixedSize(552, 316);
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    window.move((area.width() - 552) / 2, (area.height() - 316) / 2);
    window.show();
    return app.exec();
}
