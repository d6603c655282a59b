// SPDX-License-Identifier: MIT
#include "icon.h"

#include "palette.h"
#include "scene.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace skin {

namespace {

// The icon is drawn on a 256-unit square and scaled to the size asked for.
constexpr qreal canvas = 256;
// The sky's gradient ends here, the sea starts here and the rock's foot is measured from here, so
// all three move together.
constexpr qreal seaLevel = 176;

void drawSea(QPainter &p, const QRectF &tile) {
    const QRectF sea(tile.left(), seaLevel, tile.width(), tile.bottom() - seaLevel);
    QLinearGradient deep(sea.topLeft(), sea.bottomLeft());
    deep.setColorAt(0, QColor(inkTop).lighter(130));
    deep.setColorAt(1, QColor(inkBottom).darker(130));
    p.fillRect(sea, deep);
    // The lamp's light lying on the water in broken strokes.
    p.setPen(QPen(withAlpha(lamp, 150), 5, Qt::SolidLine, Qt::RoundCap));
    for (int row = 0; row < 4; ++row) {
        // The strokes shorten downwards, with half-widths 30, 25, 20 and 15. The first row runs
        // from 98 to 118 and from 138 to 158, leaving the middle third dark.
        const qreal y = seaLevel + 14 + row * 14, half = 30 - row * 5;
        p.drawLine(QPointF(128 - half, y), QPointF(128 - half / 3, y));
        p.drawLine(QPointF(128 + half / 3, y), QPointF(128 + half, y));
    }
}

void drawRock(QPainter &p) {
    QPainterPath rock;
    // The foot lies 6 units below the sea's edge, so the rock covers that line.
    rock.moveTo(70, seaLevel + 6);
    rock.cubicTo(86, 170, 100, 160, 128, 158);
    rock.cubicTo(156, 160, 170, 170, 186, seaLevel + 6);
    rock.closeSubpath();
    p.fillPath(rock, QColor(0x08121d));
}

} // namespace

QImage drawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // `canvas` is a qreal, so this isn't an integer division: size 48 gives 0.1875.
    p.scale(size / canvas, size / canvas);

    const QRectF tile(8, 8, canvas - 16, canvas - 16);
    QPainterPath shape;
    shape.addRoundedRect(tile, 44, 44);
    p.save();
    // Sky and sea are plain rectangles; this clip alone rounds their corners.
    p.setClipPath(shape);
    QLinearGradient sky(tile.topLeft(), QPointF(tile.left(), seaLevel));
    sky.setColorAt(0, QColor(inkBottom));
    sky.setColorAt(1, QColor(inkTop).lighter(160));
    p.fillRect(tile, sky);
    drawMoon(p, {188, 58}, 20);
    drawSea(p, tile);
    drawRock(p);
    // The base is 4 units below the rock's top, and the beams end at 16 and 240, inside the tile.
    drawLighthouse(p, {128, 162}, 150, 112);
    p.restore();

    p.setBrush(Qt::NoBrush);
    // Stroked after the clip is lifted, so the full width shows, from 3 to 13 at the left edge.
    p.setPen(QPen(QColor(brass), 10));
    p.drawPath(shape);
    p.setPen(QPen(QColor(brassDeep), 3));
    QPainterPath inner;
    inner.addRoundedRect(tile.adjusted(7, 7, -7, -7), 38, 38);
    p.drawPath(inner);
    return image;
}

} // namespace skin
