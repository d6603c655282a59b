// SPDX-License-Identifier: MIT
#include "backgroundset.h"

#include "platform/fonts.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImageWriter>
#include <future>

namespace skin {

QString registerArtFaces() {
    registerBookFonts();
    for (const QString &family : {QStringLiteral("Amiri"), QStringLiteral("DejaVu Sans")}) {
        if (!QFontDatabase::families().contains(family))
            return family;
    }
    return {};
}

namespace {

QByteArray baselineJpeg(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(false);
    return writer.write(image) ? bytes : QByteArray();
}

} // namespace

QList<DrawnPicture> drawBackgroundSet(const BookTitles &titles) {
    // The first picture is drawn here, before any thread, so that the faces and their glyphs
    // are loaded once, by one thread: drawn at the same time by several, the pictures were
    // seen to come out differently from one run to the next.
    const auto draw = [&titles](const layout::Window *w, int scale) {
        DrawnPicture picture;
        picture.jpeg = baselineJpeg(drawBackground(*w, scale, titles, &picture.sizes));
        return picture;
    };
    QList<DrawnPicture> pictures{draw(layout::windowsByPicture[0], 1)};
    std::vector<std::future<DrawnPicture>> drawn;
    for (const int scale : {1, 2}) {
        for (const layout::Window *w : layout::windowsByPicture) {
            if (scale != 1 || w != layout::windowsByPicture[0])
                drawn.push_back(std::async(std::launch::async, draw, w, scale));
        }
    }
    for (auto &picture : drawn)
        pictures.append(picture.get());
    return pictures;
}

} // namespace skin
