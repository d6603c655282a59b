// SPDX-License-Identifier: MIT
// Draws the five window backgrounds from the window layouts and writes them as baseline JPEGs
// named image1.jpg … image5.jpg, in the order the windows' pictures are numbered, and the same
// five at twice the size, for screens of twice the density, as image1@2x.jpg … image5@2x.jpg; with
// --icons, draws the program's icon instead, one PNG named <size>x<size>.png for each size
// given after the directory.

#include "backgroundset.h"
#include "icon.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>

namespace {

bool writePng(const QImage &image, const QString &file) {
    QImageWriter writer(file, "png");
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "qavelund-skin: %s\n", qPrintable(writer.errorString()));
    return false;
}

int drawBackgrounds(const QString &dir) {
    const QString missing = skin::registerArtFaces();
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "qavelund-skin: the %s face is missing\n", qPrintable(missing));
        return 1;
    }
    const QList<skin::DrawnPicture> pictures = skin::drawBackgroundSet(skin::BookTitles::ownBook());
    const qsizetype count = pictures.size() / 2;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const QString name =
            i < count ? QStringLiteral("/image%1.jpg") : QStringLiteral("/image%1@2x.jpg");
        QFile file(dir + name.arg(i % count + 1));
        const QByteArray &jpeg = pictures.at(i).jpeg;
        if (jpeg.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size()) {
            std::fprintf(stderr, "qavelund-skin: %s: cannot be written\n",
                         qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}

int drawIcons(const QString &dir, const QStringList &sizes) {
    for (const QString &text : sizes) {
        const int size = text.toInt();
        if (size <= 0) {
            std::fprintf(stderr, "qavelund-skin: not an icon size: %s\n", qPrintable(text));
            return 2;
        }
        if (!writePng(skin::drawIcon(size), dir + QStringLiteral("/%1x%1.png").arg(size)))
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool icons = args.value(0) == QStringLiteral("--icons");
    if (icons)
        args.removeFirst();
    if (args.isEmpty() || (!icons && args.size() != 1)) {
        std::fprintf(stderr, "usage: qavelund-skin OUTPUT-DIR | --icons OUTPUT-DIR SIZE...\n");
        return 2;
    }
    const QString dir = args.takeFirst();
    QDir().mkpath(dir);
    return icons ? drawIcons(dir, args) : drawBackgrounds(dir);
}
