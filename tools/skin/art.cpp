// SPDX-License-Identifier: MIT
#include "art.h"

#include "palette.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

namespace skin {

namespace {

// Sixteen corners, one every 22.5 degrees from the right-hand tip, alternating between the full
// radius and 0.62 of it: 10 and 6.2 for a radius of 10.
QPainterPath eightPointStar(QPointF centre, qreal radius) {
    QPainterPath star;
    for (int i = 0; i < 16; ++i) {
        const qreal angle = M_PI / 8 * i;
        const qreal r = i % 2 ? radius * 0.62 : radius;
        const QPointF point = centre + QPointF(r * qCos(angle), r * qSin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    return star;
}

// On a plate narrower than this the book face would be set so small that its fine strokes fade
// into the brass; such captions (close, minimise) are set in the sturdier sans face instead.
constexpr int narrowestBookCaption = 40;

// A caption in the sans face, hinted for its small size, as large as fits the plate.
void drawSmallCaption(QPainter &p, const QRect &rect, const QString &caption) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Tries 12 pixels downwards and stops at the first size that leaves 2 pixels free on either
    // side. At 7 it stops regardless, so a long caption may still be too wide.
    for (int pixels = 12;; --pixels) {
        font.setPixelSize(pixels);
        if (pixels == 7 || QFontMetricsF(font).horizontalAdvance(caption) <= rect.width() - 4)
            break;
    }
    p.setFont(font);
    // A light copy one pixel lower, then the dark one over it, makes the letters look cut into the
    // plate. The font and pen stay changed; drawButton restores them.
    p.setPen(withAlpha(0xfff6da, 150));
    p.drawText(rect.translated(0, 1), Qt::AlignCenter, caption);
    p.setPen(QColor(captionInk));
    p.drawText(rect, Qt::AlignCenter, caption);
}

} // namespace

// Sized in pixels, as textPath reads pixelSize(), which is -1 for a font set in points. The value
// must round to at least 1.
QFont bookFont(qreal pixels) {
    QFont font(QStringLiteral("Amiri"));
    font.setPixelSize(qRound(pixels));
    font.setBold(true);
    return font;
}

QFont noteFont(qreal pixels) {
    QFont font(QStringLiteral("Amiri"));
    font.setPixelSize(qRound(pixels));
    return font;
}

// Lays the text out at the origin as outlines, measures the ink itself instead of the font's
// metrics, then moves it into the box. Only the horizontal alignment counts; the text is always
// centred vertically.
QPainterPath textPath(const QString &text, const QFont &font, const QRectF &box,
                      Qt::Alignment align, qreal *drawnPixels) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF ink = path.boundingRect();
    // Shrinks to fit but never enlarges: ink of 200 by 30 in a box of 100 by 40 gives min(1, 0.5,
    // 1.33) = 0.5, and a 20 pixel font then reports 10 through drawnPixels.
    const qreal scale = qMin(1.0, qMin(box.width() / ink.width(), box.height() / ink.height()));
    if (drawnPixels)
        *drawnPixels = font.pixelSize() * scale;
    // This is where the centre of the scaled ink goes, so left and right alignment step in from
    // the edge by half its width.
    const qreal x = align & Qt::AlignLeft    ? box.left() + ink.width() * scale / 2
                    : align & Qt::AlignRight ? box.right() - ink.width() * scale / 2
                                             : box.center().x();
    // The calls take effect on the path in reverse: its centre moves to the origin, it is scaled
    // there, and then it is carried to its place. In another order the scaling would shift it.
    QTransform t;
    t.translate(x, box.center().y());
    t.scale(scale, scale);
    t.translate(-ink.center().x(), -ink.center().y());
    return t.map(path);
}

void drawTitle(QPainter &p, const QPainterPath &text, const QBrush &fill, qreal halo) {
    p.save();
    p.setBrush(Qt::NoBrush);
    // Ever narrower translucent strokes pile up, darkest next to the letters: a halo of 6 gives
    // widths 6, 4 and 2. Half of each falls inside the outline, where the fill, drawn last, covers
    // it.
    for (qreal w = halo; w > 0; w -= halo / 3) {
        p.setPen(QPen(withAlpha(inkBottom, 60), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(text);
    }
    p.fillPath(text, fill);
    p.restore();
}

// Paints in layers, each over the last: the gradient, the lattice of stars, the swell along the
// foot and the darkening towards the edges.
void drawGround(QPainter &p, const QRect &area) {
    QLinearGradient ink(area.topLeft(), area.bottomLeft());
    ink.setColorAt(0, QColor(inkTop));
    ink.setColorAt(1, QColor(inkBottom));
    p.fillRect(area, ink);

    const qreal step = 40;
    p.save();
    p.setClipRect(area);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(inkLine, 150), 1));
    // Runs up to a step beyond the far edges so that the lattice leaves no gap there; the clip
    // cuts off the excess.
    for (qreal y = area.top(); y < area.bottom() + step; y += step) {
        for (qreal x = area.left(); x < area.right() + step; x += step) {
            p.drawPath(eightPointStar({x, y}, step * 0.32));
            // Joins the tips of neighbouring stars: with a step of 40 a star reaches 12.8 from its
            // centre, and the next one's tip lies at 27.2.
            p.drawLine(QPointF(x + step * 0.32, y), QPointF(x + step * 0.68, y));
            p.drawLine(QPointF(x, y + step * 0.32), QPointF(x, y + step * 0.68));
        }
    }
    // A swell engraved along the foot of the ground.
    for (int row = 0; row < 4; ++row) {
        // Rows climb from 8 to 41 pixels above the foot, 11 apart, while their opacity falls from
        // 200 to 65.
        const qreal y = area.bottom() - 8 - row * 11, period = 26;
        QPainterPath swell;
        swell.moveTo(area.left(), y);
        // Odd rows start half a period, 13, further left, so their crests fall between those of
        // the rows beside them.
        for (qreal x = area.left() - (row % 2) * period / 2; x < area.right(); x += period)
            swell.cubicTo(x + period * 0.3, y - 4, x + period * 0.55, y - 4, x + period, y);
        p.setPen(QPen(withAlpha(inkLine, 200 - row * 45), 1));
        p.drawPath(swell);
    }
    // Clear out to 0.45 of the radius: on an area of 800 by 600 the radius is 600, so darkening
    // begins 270 pixels from the centre.
    QRadialGradient shade(QRectF(area).center(), qMax(area.width(), area.height()) * 0.75);
    shade.setColorAt(0.45, withAlpha(inkBottom, 0));
    shade.setColorAt(1, withAlpha(0x000000, 150));
    p.fillRect(area, shade);
    p.restore();
}

void drawBorder(QPainter &p, const QRect &picture) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(brassDeep, 220), 1));
    // The half pixel centres the one-pixel pen on a row of pixels, which keeps the line sharp, one
    // pixel in from the edge.
    p.drawRect(QRectF(picture).adjusted(1.5, 1.5, -1.5, -1.5));
    p.restore();
}

// A small arrow engraved in the middle of a button, pointing left (-1) or right (1).
void drawArrow(QPainter &p, const QRect &rect, int direction) {
    // `direction` mirrors the x offsets, so it must be -1 or 1; other values stretch the arrow. A
    // height of 50 gives a half height of 14 and a half width of 15.4.
    const QPointF c = QRectF(rect).center();
    const qreal h = rect.height() * 0.28, w = h * 1.1;
    QPainterPath arrow;
    arrow.moveTo(c + QPointF(direction * w, 0));
    arrow.lineTo(c + QPointF(-direction * w, -h));
    arrow.lineTo(c + QPointF(-direction * w, h));
    arrow.closeSubpath();
    p.fillPath(arrow.translated(0, 1), withAlpha(0xfff6da, 170));
    p.fillPath(arrow, QColor(captionInk));
}

// A non-zero `arrow` takes the place of the caption, which is then ignored.
void drawButton(QPainter &p, const QRect &rect, const QString &caption, int arrow) {
    const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    // A quarter of the height, up to 6: a plate 20 high gets 5, one 40 high gets 6.
    const qreal radius = qMin(6.0, rect.height() / 4.0);
    p.save();
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, QColor(brassLight));
    face.setColorAt(0.45, QColor(brass));
    face.setColorAt(1, QColor(brassDeep));
    p.setPen(QPen(QColor(brassShadow), 1));
    p.setBrush(face);
    p.drawRoundedRect(r, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(0xfffbe8, 150), 1));
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    const bool large = rect.height() >= 40;
    if (large) {
        p.setPen(QPen(withAlpha(brassShadow, 110), 1));
        p.drawRoundedRect(r.adjusted(4, 4, -4, -4), radius - 2, radius - 2);
    }
    if (arrow != 0) {
        drawArrow(p, rect, arrow);
    } else if (rect.width() < narrowestBookCaption) {
        drawSmallCaption(p, rect, caption);
    } else {
        // Margins for the caption: on a plate 48 high the rim takes 9.6 above and below, leaving
        // 28.8. The font starts at 36 pixels and textPath shrinks it to fit.
        const qreal margin = large ? 10 : 4, rim = large ? 0.2 : 0.16;
        const QRectF box =
            QRectF(rect).adjusted(margin, rect.height() * rim, -margin, -rect.height() * rim);
        const QPainterPath text = textPath(caption, bookFont(rect.height() * 0.75), box);
        p.fillPath(text.translated(0, 1), withAlpha(0xfff6da, 170));
        p.fillPath(text, QColor(captionInk));
    }
    p.restore();
}

// Only the fill lies on the control; the rest is drawn around it. Going outwards, the dark line
// covers the first pixel, the brass band the next two and the shadow the three after, so 6 pixels
// must be free on every side.
void drawFrame(QPainter &p, const QRect &control, QRgb fill) {
    const QRectF r(control);
    p.save();
    p.fillRect(control, QColor(fill));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(0x000000, 90), 3));
    p.drawRect(r.adjusted(-4.5, -4.5, 4.5, 4.5));
    QLinearGradient band(r.topLeft(), r.bottomLeft());
    band.setColorAt(0, QColor(brassLight));
    band.setColorAt(1, QColor(brassDeep));
    p.setPen(QPen(QBrush(band), 2));
    p.drawRect(r.adjusted(-2, -2, 2, 2));
    p.setPen(QPen(QColor(brassShadow), 1));
    p.drawRect(r.adjusted(-0.5, -0.5, 0.5, 0.5));
    p.restore();
}

void drawDiamond(QPainter &p, QPointF centre, qreal radius) {
    QPainterPath lozenge;
    lozenge.moveTo(centre + QPointF(0, -radius));
    lozenge.lineTo(centre + QPointF(radius, 0));
    lozenge.lineTo(centre + QPointF(0, radius));
    lozenge.lineTo(centre + QPointF(-radius, 0));
    lozenge.closeSubpath();
    p.save();
    p.setPen(QPen(QColor(brassShadow), 0.8));
    p.setBrush(QColor(brass));
    p.drawPath(lozenge);
    p.restore();
}

void drawRule(QPainter &p, qreal left, qreal right, qreal y) {
    p.save();
    QLinearGradient fade(left, 0, right, 0);
    fade.setColorAt(0, withAlpha(brass, 60));
    fade.setColorAt(0.5, withAlpha(brass, 230));
    fade.setColorAt(1, withAlpha(brass, 60));
    p.setPen(QPen(QBrush(fade), 1));
    p.drawLine(QPointF(left + 5, y - 1.5), QPointF(right - 5, y - 1.5));
    p.drawLine(QPointF(left + 5, y + 1.5), QPointF(right - 5, y + 1.5));
    p.restore();
    // Drawn after the lines to cover their ends: a diamond reaches from `left` to left + 6, while
    // the lines begin at left + 5.
    drawDiamond(p, {left + 3, y}, 3);
    drawDiamond(p, {right - 3, y}, 3);
}

} // namespace skin
