// SPDX-License-Identifier: MIT
#include "scene.h"

#include "palette.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

namespace skin {

namespace {

// Maps fractions of the scene's width and height to points in it.
struct Frame {
    // The scene's rectangle in the painter's own units. Fractions aren't clamped, so values
    // outside 0 to 1 give points outside it.
    QRectF a;
    qreal x(qreal f) const { return a.left() + f * a.width(); }
    qreal y(qreal f) const { return a.top() + f * a.height(); }
    QPointF at(qreal fx, qreal fy) const { return {x(fx), y(fy)}; }
};

constexpr qreal horizon = 0.6; // the sea's far edge, as a fraction of the height
constexpr QRgb fog = 0xd3dee5;

// `base` mixed `amount` (0 to 1) of the way towards `toward`, at the given opacity.
QColor tinted(QRgb base, QRgb toward, qreal amount, int alpha = 255) {
    // Each channel is mixed separately: ivory's red of 243 taken halfway to 255 gives 249. An
    // opacity carried in either colour is ignored; only `alpha` counts.
    const QColor a(base), b(toward);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * amount),
                            float(a.greenF() + (b.greenF() - a.greenF()) * amount),
                            float(a.blueF() + (b.blueF() - a.blueF()) * amount), alpha / 255.0f);
}

// Fills the rectangle with colours running from its top to its bottom.
void fillTopDown(QPainter &p, const QRectF &r, std::initializer_list<QGradientStop> stops) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setStops(QGradientStops(stops));
    p.fillRect(r, g);
}

void drawSky(QPainter &p, const Frame &f) {
    fillTopDown(p, QRectF(f.a.topLeft(), QPointF(f.a.right(), f.y(horizon))),
                {{0, QColor(0x0a1930)},
                 {0.5, QColor(0x21405e)},
                 {0.86, QColor(0x7590a6)},
                 {1, QColor(0xb9c8d1)}});

    // The fixed seed makes the stars fall in the same places on every run. Adding or removing a
    // draw inside the loop moves all the stars after it.
    QRandomGenerator random(1771);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < int(f.a.width() / 7); ++i) {
        // The power crowds the stars towards the top: a draw of 0.5 becomes about 0.31. The lowest
        // possible star is at 0.33 of the height, well above the horizon.
        const QPointF at(f.x(random.generateDouble()),
                         f.y(qPow(random.generateDouble(), 1.7) * horizon * 0.55));
        // Radii run from 0.35 to 1.1 in painter units and don't grow with the scene; only the
        // number of stars follows its width.
        const qreal r = 0.35 + random.generateDouble() * 0.75;
        p.setBrush(tinted(ivory, 0xffffff, 0.5, 70 + random.bounded(150)));
        p.drawEllipse(at, r, r);
    }
}

// A soft bank of fog along `y`, made of overlapping blurred ellipses.
void drawFog(QPainter &p, const Frame &f, qreal y, qreal thickness, int alpha, quint32 seed) {
    QRandomGenerator random(seed);
    p.setPen(Qt::NoPen);
    // The bank starts before the left edge and runs past the right one, so it doesn't thin out at
    // the sides. Puffs are about 1.6 thicknesses apart and reach at least 2.4 either way, so
    // neighbours overlap and their opacities build up.
    for (qreal x = f.a.left() - thickness; x < f.a.right() + thickness; x += thickness * 1.6) {
        const qreal r = thickness * (0.8 + random.generateDouble() * 0.6);
        const QPointF centre(x + random.generateDouble() * thickness, y);
        QRadialGradient puff(QPointF(0, 0), r);
        puff.setColorAt(0, withAlpha(fog, alpha));
        puff.setColorAt(1, withAlpha(fog, 0));
        p.save();
        p.translate(centre);
        // The stretch applies to the gradient as well as the ellipse, so the puff still fades to
        // nothing exactly at its outline.
        p.scale(3, 1);
        p.setBrush(puff);
        p.drawEllipse(QPointF(0, 0), r, r);
        p.restore();
    }
}

void drawFarHills(QPainter &p, const Frame &f) {
    QPainterPath hills;
    hills.moveTo(f.at(0.3, horizon));
    hills.cubicTo(f.at(0.42, horizon - 0.035), f.at(0.5, horizon - 0.02),
                  f.at(0.58, horizon - 0.045));
    hills.cubicTo(f.at(0.68, horizon - 0.07), f.at(0.8, horizon - 0.03), f.at(1.0, horizon - 0.05));
    hills.lineTo(f.at(1.0, horizon));
    hills.closeSubpath();
    // Slightly see-through, so the sky's pale lower band softens the hills. Their flat base lies
    // on the horizon, where the sea is then painted up to it.
    p.fillPath(hills, tinted(0x5f7b92, fog, 0.25, 220));
}

// `moonX` is a painter coordinate, not a fraction; drawScene passes the moon's own centre, so the
// glitter lies beneath it.
void drawSea(QPainter &p, const Frame &f, qreal moonX) {
    const QRectF sea(QPointF(f.a.left(), f.y(horizon)), f.a.bottomRight());
    fillTopDown(p, sea, {{0, QColor(0x7d96a9)}, {0.22, QColor(0x35556f)}, {1, QColor(0x0d2136)}});

    QRandomGenerator random(1903);
    p.setBrush(Qt::NoBrush);
    const int rows = 26;
    for (int i = 1; i <= rows; ++i) {
        // Perspective: rows crowd together at the horizon and spread out towards the viewer. Row 1
        // lies at about 0.005 of the sea's depth, row 13 at 0.33 and row 26 at the bottom edge.
        // Crest length, height and line width all grow with `t`.
        const qreal t = qPow(qreal(i) / rows, 1.6);
        const qreal y = sea.top() + t * sea.height();
        const qreal length = 5 + 38 * t, rise = 0.6 + 3.2 * t;
        // Each row starts a random part of a crest to the left of the edge, so crests don't line
        // up from row to row.
        for (qreal x = f.a.left() - random.bounded(length); x < f.a.right(); x += length * 1.7) {
            const qreal from = x + random.generateDouble() * length * 0.6;
            // The moon's path widens from about 6 units either side at the horizon to 46 at the
            // bottom.
            const bool moonlit = qAbs(from + length / 2 - moonX) < 6 + 40 * t;
            // Crests in the moon's path are all kept, and about a third of the others are dropped.
            // A moonlit crest takes no random number for this test, so moving the moon also
            // changes the waves drawn after it.
            if (!moonlit && random.generateDouble() < 0.35)
                continue;
            QPainterPath crest;
            crest.moveTo(from, y);
            crest.quadTo(from + length / 2, y - rise, from + length, y);
            const int alpha = moonlit ? 200 : int(40 + 90 * t);
            p.setPen(QPen(withAlpha(moonlit ? 0xfff4d8 : 0xc4d4df, alpha), 0.6 + 1.2 * t));
            p.drawPath(crest);
        }
    }
}

// Broken foam where the swell meets a shore or a wall, along `y` from `left` to `right`.
void drawFoam(QPainter &p, qreal left, qreal right, qreal y, quint32 seed) {
    QRandomGenerator random(seed);
    // The step is made at the end of the body, from the dash just drawn plus a gap of 1 to 6
    // units.
    for (qreal x = left; x < right;) {
        const qreal length = 2 + random.generateDouble() * 6;
        const qreal dy = random.bounded(3) * 0.8;
        // Lower dashes are fainter. The alpha can't go negative: the least is 90 less 48, for a
        // `dy` of 1.6.
        p.setPen(QPen(withAlpha(0xeef3f6, 90 + random.bounded(120) - int(dy * 30)), 1));
        p.drawLine(QPointF(x, y + dy), QPointF(qMin(right, x + length), y + dy));
        x += length + 1 + random.generateDouble() * 5;
    }
}

void drawWindowLight(QPainter &p, const QRectF &window, bool lit) {
    QPainterPath arch;
    arch.moveTo(window.bottomLeft());
    arch.lineTo(window.left(), window.top() + window.width() / 2);
    // The arc starts at the left and sweeps clockwise over the top. Its circle is as wide as the
    // window, so the window must be at least half as high as it is wide.
    arch.arcTo(QRectF(window.topLeft(), QSizeF(window.width(), window.width())), 180, -180);
    arch.lineTo(window.bottomRight());
    arch.closeSubpath();
    p.fillPath(arch, lit ? QColor(lamp) : QColor(0x10213a));
}

// One row of houses along `base`, `depth` 0 for the nearest row and more for rows further up
// the hill, which the fog pales.
void drawHouseRow(QPainter &p, const Frame &f, qreal left, qreal base, qreal scale, qreal depth,
                  quint32 seed) {
    static constexpr QRgb stones[] = {0x3d6a92, 0x4b79a2, 0x34597e, 0x5a88ae, 0x45709a};
    QRandomGenerator random(seed);
    // House sizes are multiples of this unit, so a row keeps its proportions at any scene height:
    // 292 high at scale 0.085 gives about 25.
    const qreal unit = f.a.height() * scale;
    // Steps of 0.55 to 0.9 units against widths of 0.7 to 1.2 make most houses overlap the one
    // before. The last may run past the right edge, where the scene's clip cuts it.
    for (qreal x = left; x < f.a.right(); x += unit * (0.55 + random.generateDouble() * 0.35)) {
        const qreal w = unit * (0.7 + random.generateDouble() * 0.5);
        const qreal h = unit * (0.55 + random.generateDouble() * 0.6);
        const QRgb stone = stones[random.bounded(int(std::size(stones)))];
        // Depth 1.0 gives 0.28 and depth 2.4 gives 0.67; the cap keeps even the furthest row from
        // dissolving into the fog colour.
        const qreal pale = qMin(0.75, depth * 0.28);
        const QRectF front(x, base - h, w * 0.78, h);
        const QRectF side(front.right(), base - h, w * 0.22, h);
        p.fillRect(front, tinted(stone, fog, pale));
        // The side wall is darkened first and paled afterwards, so the contrast between the two
        // walls weakens with distance too.
        p.fillRect(side, tinted(tinted(stone, 0x0a1a2b, 0.35).rgb(), fog, pale));
        p.fillRect(QRectF(front.left() - 0.5, front.top() - unit * 0.05, w + 1, unit * 0.05),
                   tinted(0x9bb7cc, fog, pale));
        if (random.bounded(6) == 0) {
            const qreal r = front.width() * 0.32;
            QPainterPath dome;
            dome.moveTo(front.center().x() - r, front.top());
            dome.arcTo(QRectF(front.center().x() - r, front.top() - r, 2 * r, 2 * r), 180, -180);
            dome.closeSubpath();
            p.fillPath(dome, tinted(0x7fa3c2, fog, pale));
        }
        // The lower limit keeps windows visible in small scenes, where 0.09 of a unit would be
        // under a pixel or so.
        const qreal pane = qMax(1.2, unit * 0.09);
        for (int row = 0; row < int(h / (pane * 3.2)); ++row) {
            for (qreal wx = front.left() + pane; wx + pane < front.right() - pane / 2;
                 wx += pane * 2.4) {
                const QRectF window(wx, front.top() + pane * (1.6 + row * 3.2), pane, pane * 1.6);
                // Windows too close to the ground are left out before any number is drawn for
                // them. Of the rest about two in three are painted, and one in four of those is
                // lit.
                if (window.bottom() < base - pane && random.bounded(3) != 0)
                    drawWindowLight(p, window, random.bounded(4) == 0 && depth < 2.5);
            }
        }
    }
}

void drawMinaret(QPainter &p, QPointF base, qreal height, qreal pale) {
    const qreal w = height * 0.09;
    const QColor stone = tinted(0x6e95b8, fog, pale);
    // The shaft stops at 82% of the height, where the cap takes over up to the full height.
    p.fillRect(QRectF(base.x() - w / 2, base.y() - height * 0.82, w, height * 0.82), stone);
    p.fillRect(QRectF(base.x() - w * 0.9, base.y() - height * 0.72, w * 1.8, height * 0.04), stone);
    QPainterPath cap;
    cap.moveTo(base.x() - w * 0.6, base.y() - height * 0.82);
    cap.quadTo(base.x() - w * 0.5, base.y() - height * 0.95, base.x(), base.y() - height);
    cap.quadTo(base.x() + w * 0.5, base.y() - height * 0.95, base.x() + w * 0.6,
               base.y() - height * 0.82);
    cap.closeSubpath();
    p.fillPath(cap, tinted(0x8fb0cc, fog, pale));
}

void drawTown(QPainter &p, const Frame &f) {
    QPainterPath hill;
    hill.moveTo(f.at(0.5, horizon + 0.16));
    hill.cubicTo(f.at(0.58, horizon), f.at(0.7, horizon - 0.09), f.at(0.86, horizon - 0.11));
    hill.cubicTo(f.at(0.93, horizon - 0.12), f.at(0.98, horizon - 0.1), f.at(1.0, horizon - 0.09));
    hill.lineTo(f.at(1.0, horizon + 0.2));
    hill.closeSubpath();
    p.fillPath(hill, tinted(0x2a4661, fog, 0.35));

    // Painted from back to front: each later row stands lower, is larger and has less fog, and
    // hides the feet of the row behind. The bank of fog goes between the two far rows and the two
    // near ones, so it veils only the far ones. The nearest row stands on the wall's top edge, at
    // 0.14 below the horizon, so those two values belong together.
    drawMinaret(p, f.at(0.78, horizon - 0.07), f.a.height() * 0.17, 0.55);
    drawHouseRow(p, f, f.x(0.7), f.y(horizon - 0.07), 0.045, 2.4, 11);
    drawHouseRow(p, f, f.x(0.62), f.y(horizon - 0.01), 0.055, 1.8, 12);
    drawFog(p, f, f.y(horizon), f.a.height() * 0.035, 70, 5);
    drawHouseRow(p, f, f.x(0.56), f.y(horizon + 0.065), 0.07, 1.0, 13);
    drawHouseRow(p, f, f.x(0.52), f.y(horizon + 0.14), 0.085, 0.0, 14);

    // The harbour wall, its stone courses, and the water's edge at its foot.
    const QRectF wall(f.at(0.49, horizon + 0.14), f.at(1.0, horizon + 0.2));
    p.fillRect(wall, QColor(0x22405c));
    p.setPen(QPen(QColor(0x17304a), 1));
    const qreal course = wall.height() / 3;
    for (int i = 1; i < 3; ++i)
        p.drawLine(QPointF(wall.left(), wall.top() + i * course),
                   QPointF(wall.right(), wall.top() + i * course));
    // The middle course is shifted by one course height, so its upright joints don't continue
    // those above and below.
    for (int i = 0; i < 3; ++i) {
        for (qreal x = wall.left() + (i % 2) * course; x < wall.right(); x += course * 2.6)
            p.drawLine(QPointF(x, wall.top() + i * course),
                       QPointF(x, wall.top() + (i + 1) * course));
    }
    p.fillRect(QRectF(wall.left(), wall.top(), wall.width(), 1.2), QColor(0x6f91ae));
    drawFoam(p, wall.left(), wall.right(), wall.bottom() + 1, 21);

    // The town's lamps trembling in the water below the wall.
    QRandomGenerator random(22);
    for (int i = 0; i < int(wall.width() / 14); ++i) {
        const qreal x = wall.left() + random.generateDouble() * wall.width();
        for (int k = 0; k < 4; ++k) {
            const qreal y = wall.bottom() + 4 + k * f.a.height() * 0.018;
            const qreal half = 0.8 + random.generateDouble() * 2;
            // Each lamp leaves four short strokes that fade as they go down, with alphas 150, 115,
            // 80 and 45.
            p.setPen(QPen(withAlpha(lamp, 150 - k * 35), 1));
            p.drawLine(QPointF(x - half, y), QPointF(x + half, y));
        }
    }
}

// An open line, used twice by drawCape: closed to make the rock and stroked by itself for the
// light along its top. The flat part at 0.372, around 0.13 across, is where drawScene stands the
// lighthouse and the cottage, so their bases must follow a change here.
QPainterPath capeRidge(const Frame &f) {
    QPainterPath ridge;
    ridge.moveTo(f.at(0.0, 0.4));
    ridge.cubicTo(f.at(0.04, 0.385), f.at(0.08, 0.372), f.at(0.13, 0.372));
    ridge.cubicTo(f.at(0.18, 0.372), f.at(0.21, 0.385), f.at(0.24, 0.42));
    ridge.lineTo(f.at(0.255, 0.445));
    ridge.cubicTo(f.at(0.28, 0.46), f.at(0.3, 0.5), f.at(0.33, 0.53));
    ridge.cubicTo(f.at(0.36, 0.56), f.at(0.39, 0.58), f.at(0.43, horizon + 0.045));
    return ridge;
}

void drawCape(QPainter &p, const Frame &f) {
    const qreal foot = horizon + 0.075;
    const QPainterPath ridge = capeRidge(f);
    QPainterPath rock = ridge;
    rock.lineTo(f.at(0.45, foot));
    rock.lineTo(f.at(0.0, foot));
    rock.closeSubpath();
    QLinearGradient shade(f.at(0.3, 0.37), f.at(0.1, foot));
    shade.setColorAt(0, QColor(0x3d5d7c));
    shade.setColorAt(1, QColor(0x12263a));
    p.fillPath(rock, shade);
    // Moonlight on the slope just below the ridge.
    p.save();
    // This replaces the clip set by drawScene until the restore, which does no harm as the rock
    // lies wholly inside the scene. It cuts off the half of each stroke that would fall on the
    // sky.
    p.setClipPath(rock);
    // Three faint strokes are laid over each other, so the light is strongest at the ridge, where
    // all three overlap, and fades down the slope. The widths are meant for a scene 300 high and
    // scale with it.
    for (qreal width : {14.0, 8.0, 4.0})
        p.strokePath(ridge, QPen(withAlpha(0x6f8fad, 40), width * f.a.height() / 300));
    p.restore();
    // Stroked after the restore, so this thin line shows on both sides of the ridge.
    p.strokePath(ridge, QPen(withAlpha(lamp, 120), 1.3));

    // Two stacks off the cape's tip, and foam where the swell breaks along its foot.
    const qreal h = f.a.height();
    for (const QPointF &stack : {f.at(0.455, foot), f.at(0.485, foot + 0.01)}) {
        // Corners are offsets from the stack's foot in fractions of the scene's height, negative
        // upwards. Using the height for both directions keeps the shape the same in wide and
        // narrow scenes.
        const QPointF outline[] = {{-0.032, 0},   {-0.024, -0.03}, {-0.012, -0.05}, {0.0, -0.058},
                                   {0.01, -0.04}, {0.022, -0.028}, {0.028, 0}};
        QPainterPath rockStack;
        rockStack.moveTo(stack + outline[0] * h);
        for (const QPointF &corner : outline)
            rockStack.lineTo(stack + corner * h);
        rockStack.closeSubpath();
        p.fillPath(rockStack, QColor(0x17304a));
        drawFoam(p, stack.x() - h * 0.035, stack.x() + h * 0.032, stack.y() + 1, 31);
    }
    drawFoam(p, f.x(0.0), f.x(0.45), f.y(foot) + 1, 32);
}

// The keeper's cottage beside the lighthouse.
void drawCottage(QPainter &p, QPointF base, qreal size) {
    // `base` is the lower left corner here, whereas drawLighthouse takes the middle of the foot.
    const QRectF wall(base.x(), base.y() - size * 0.6, size, size * 0.6);
    p.fillRect(wall, QColor(0x4b77a0));
    p.fillRect(QRectF(wall.left() - 1, wall.top() - size * 0.08, size + 2, size * 0.08),
               QColor(0x9bb7cc));
    drawWindowLight(
        p, QRectF(wall.left() + size * 0.2, wall.top() + size * 0.18, size * 0.16, size * 0.24),
        true);
}

void drawBoat(QPainter &p, QPointF at, qreal size) {
    QPainterPath hull;
    // `at` is the middle of the hull's top edge: the hull hangs 0.2 of `size` below it and the
    // sail rises a full `size` above.
    hull.moveTo(at + QPointF(-size * 0.6, 0));
    hull.lineTo(at + QPointF(size * 0.6, 0));
    hull.quadTo(at + QPointF(size * 0.45, size * 0.18), at + QPointF(size * 0.3, size * 0.2));
    hull.lineTo(at + QPointF(-size * 0.4, size * 0.2));
    hull.closeSubpath();
    QPainterPath sail;
    sail.moveTo(at + QPointF(-size * 0.1, -size * 0.05));
    sail.lineTo(at + QPointF(size * 0.5, -size * 0.05));
    sail.lineTo(at + QPointF(-size * 0.35, -size * 1.0));
    sail.closeSubpath();
    p.fillPath(sail, QColor(0xd9dccf));
    p.fillPath(hull, QColor(0x132a40));
    p.setPen(QPen(QColor(0x132a40), 1));
    p.drawLine(at + QPointF(-size * 0.1, 0), at + QPointF(-size * 0.1, -size * 0.9));
}

void drawGulls(QPainter &p, const Frame &f) {
    p.setPen(QPen(QColor(0xe8eef2), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QPointF gulls[] = {f.at(0.36, 0.2), f.at(0.41, 0.26), f.at(0.33, 0.29)};
    const qreal s = f.a.height() * 0.018;
    for (const QPointF &g : gulls) {
        QPainterPath wings;
        // Each wing is one curve lifted in its middle, and the two meet in a dip at `g`, the
        // bird's body.
        wings.moveTo(g + QPointF(-s, 0));
        wings.quadTo(g + QPointF(-s / 2, -s * 0.7), g);
        wings.quadTo(g + QPointF(s / 2, -s * 0.7), g + QPointF(s, 0));
        p.drawPath(wings);
    }
}

// The lamp's two beams, each `reach` long, and its halo, around `lantern`.
void drawLight(QPainter &p, QPointF lantern, qreal height, qreal reach) {
    for (int side : {-1, 1}) {
        QPainterPath beam;
        // A beam is 0.04 of the height thick at the lantern and 0.32 at its far end, tilted
        // slightly upwards. The fade reaches zero at `reach`, so the cut end isn't seen.
        beam.moveTo(lantern + QPointF(0, -height * 0.02));
        beam.lineTo(lantern + QPointF(side * reach, -height * 0.2));
        beam.lineTo(lantern + QPointF(side * reach, height * 0.12));
        beam.lineTo(lantern + QPointF(0, height * 0.02));
        beam.closeSubpath();
        QLinearGradient fade(lantern, lantern + QPointF(side * reach, 0));
        fade.setColorAt(0, withAlpha(lamp, 120));
        fade.setColorAt(1, withAlpha(lamp, 0));
        p.fillPath(beam, fade);
    }
    QRadialGradient glow(lantern, height * 0.45);
    glow.setColorAt(0, tinted(lamp, 0xffffff, 0.3, 200));
    glow.setColorAt(0.3, withAlpha(lamp, 70));
    glow.setColorAt(1, withAlpha(lamp, 0));
    // The halo goes over the beams and hides where they meet. No pen is set here: the ellipse
    // stays without an outline because drawLighthouse has switched the pen off.
    p.setBrush(glow);
    p.drawEllipse(lantern, height * 0.45, height * 0.45);
}

} // namespace

void drawMoon(QPainter &p, QPointF centre, qreal r) {
    QRadialGradient glow(centre, r * 4);
    glow.setColorAt(0, withAlpha(ivory, 80));
    glow.setColorAt(1, withAlpha(ivory, 0));
    // Pen and brush are left changed on return, so a caller that strokes afterwards must set its
    // own or save the painter.
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, r * 4, r * 4);
    QPainterPath disc, bite;
    disc.addEllipse(centre, r, r);
    // The second circle sticks out past the disc at the upper right, leaving a crescent about 0.6
    // of `r` thick at the lower left. It is subtracted rather than painted over, so the glow and
    // sky show through.
    bite.addEllipse(centre + QPointF(r * 0.42, -r * 0.22), r * 0.86, r * 0.86);
    p.fillPath(disc.subtracted(bite), QColor(0xf7f0da));
}

void drawLighthouse(QPainter &p, QPointF base, qreal height, qreal reach) {
    // The masonry takes 0.7 of the height; gallery, lantern, roof and spike reach 0.97. For the
    // icon's 150 units and base at 162, the tower's top is at 57 and the light's centre at 42.
    const qreal tower = height * 0.7, halfBase = height * 0.085, halfTop = height * 0.06;
    const qreal top = base.y() - tower;
    p.save();
    p.setPen(Qt::NoPen);
    // The light comes first, so the tower and lantern stand in front of it.
    drawLight(p, QPointF(base.x(), top - height * 0.1), height, reach);

    QPainterPath body;
    body.moveTo(base + QPointF(-halfBase, 0));
    body.lineTo(base.x() - halfTop, top);
    body.lineTo(base.x() + halfTop, top);
    body.lineTo(base + QPointF(halfBase, 0));
    body.closeSubpath();
    QLinearGradient lit(base.x() - halfBase, 0, base.x() + halfBase, 0);
    lit.setColorAt(0, QColor(0xeee8da));
    lit.setColorAt(1, QColor(0x8d98a3));
    p.fillPath(body, lit);
    QLinearGradient brick(base.x() - halfBase, 0, base.x() + halfBase, 0);
    brick.setColorAt(0, QColor(0xb5503f));
    brick.setColorAt(1, QColor(0x5e2622));
    p.save();
    p.setClipPath(body);
    // The bands cover 0.18 to 0.32 and 0.5 to 0.64 of the tower. They are drawn as wide as its
    // foot, and the clip trims them to the taper.
    for (qreal band : {0.18, 0.5})
        p.fillRect(QRectF(base.x() - halfBase, base.y() - tower * (band + 0.14), 2 * halfBase,
                          tower * 0.14),
                   brick);
    p.restore();

    const QColor iron(0x1f2a36);
    p.fillRect(QRectF(base.x() - halfTop * 1.5, top - height * 0.03, halfTop * 3, height * 0.03),
               iron);
    const QRectF glass(base.x() - halfTop * 0.9, top - height * 0.14, halfTop * 1.8, height * 0.11);
    p.fillRect(glass, tinted(lamp, 0xffffff, 0.45));
    // The lower limit keeps the glazing bar visible on the small emblems in the title bars.
    p.setPen(QPen(iron, qMax(0.6, height * 0.012)));
    p.drawLine(QPointF(glass.center().x(), glass.top()),
               QPointF(glass.center().x(), glass.bottom()));
    p.setPen(Qt::NoPen);
    QPainterPath roof;
    roof.moveTo(glass.left() - halfTop * 0.25, glass.top());
    roof.quadTo(base.x() - halfTop * 0.5, top - height * 0.21, base.x(), top - height * 0.23);
    roof.quadTo(base.x() + halfTop * 0.5, top - height * 0.21, glass.right() + halfTop * 0.25,
                glass.top());
    roof.closeSubpath();
    p.fillPath(roof, iron);
    p.fillRect(QRectF(base.x() - 0.5, top - height * 0.27, 1, height * 0.05), iron);
    p.restore();
}

void drawScene(QPainter &p, const QRectF &area) {
    const Frame f{area};
    p.save();
    // Intersecting keeps a clip the caller has set; replacing it would let the menu's scene spill
    // out of its arch.
    p.setClipRect(area, Qt::IntersectClip);
    drawSky(p, f);
    const QPointF moon = f.at(0.5, 0.14);
    drawMoon(p, moon, area.height() * 0.045);
    drawFarHills(p, f);
    drawSea(p, f, moon.x());
    drawFog(p, f, f.y(horizon), area.height() * 0.05, 120, 3);
    // The order from here is by distance: the cape covers the sea and any part of the town or boat
    // behind it, and its buildings go on afterwards.
    drawTown(p, f);
    drawBoat(p, f.at(0.38, horizon + 0.25), area.height() * 0.08);
    drawCape(p, f);
    drawCottage(p, f.at(0.165, 0.374), area.height() * 0.06);
    // The base is a touch below the ridge's 0.372, so no gap shows under it. The left beam is
    // longer than the space beside the tower and is cut by the scene's edge.
    drawLighthouse(p, f.at(0.12, 0.374), area.height() * 0.32, area.width() * 0.42);
    drawGulls(p, f);
    // This last thin bank lies over everything painted so far, at the height of the harbour wall's
    // top.
    drawFog(p, f, f.y(horizon + 0.14), area.height() * 0.03, 60, 4);
    p.restore();
}

} // namespace skin
