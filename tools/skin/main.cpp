// Draws the five window backgrounds from the window layouts: a button under every visible
// hot-spot with its caption, a frame around every working control.

#include "windows/layout.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <cstdio>

namespace {

void drawButton(QPainter &p, const layout::HotSpot &spot) {
    const QRectF r = QRectF(spot.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, QColor(0xc9, 0xa2, 0x5c));
    face.setColorAt(1, QColor(0x8a, 0x62, 0x2a));
    p.setPen(QPen(QColor(0x3b, 0x25, 0x0c), 1));
    p.setBrush(face);
    p.drawRoundedRect(r, 5, 5);
    QFont font(QStringLiteral("Amiri"));
    font.setPixelSize(qMax(10, spot.rect.height() / 2));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0xff, 0xf6, 0xe0));
    p.drawText(spot.rect, Qt::AlignCenter, QString::fromUtf8(spot.caption));
}

void drawFrame(QPainter &p, const QRect &rect) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xc9, 0xa2, 0x5c), 3));
    p.drawRect(rect.adjusted(-3, -3, 2, 2));
}

QImage drawWindow(const layout::Window &w) {
    QImage image(w.pictureSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sea(0, 0, 0, image.height());
    sea.setColorAt(0, QColor(0x0e, 0x2a, 0x47));
    sea.setColorAt(1, QColor(0x04, 0x10, 0x1e));
    p.fillRect(image.rect(), sea);
    for (const layout::Control &c : w.controls) {
        if (qstrcmp(c.name, "RichEdit1") != 0 || w.controls.size() > 1)
            drawFrame(p, c.rect);
    }
    for (const layout::HotSpot &spot : w.hotSpots) {
        if (spot.visible)
            drawButton(p, spot);
    }
    return image;
}

} // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qavelund-skin OUTPUT-DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    int number = 1;
    for (const layout::Window *w : layout::windowsByPicture) {
        QImageWriter writer(dir + QStringLiteral("/image%1.jpg").arg(number++), "jpeg");
        writer.setQuality(90);
        if (!writer.write(drawWindow(*w))) {
            std::fprintf(stderr, "qavelund-skin: %s\n", qPrintable(writer.errorString()));
            return 1;
        }
    }
    return 0;
}
