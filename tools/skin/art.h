// SPDX-License-Identifier: MIT
#pragma once

// The pieces every window background is built from: the ground, the brass buttons and
// frames, the ornamental rules and the type.

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRect>

namespace skin {

QFont bookFont(qreal pixels); // the book face, bold: titles and captions
QFont noteFont(qreal pixels); // the book face, regular: subtitles and notes

// The outline of one line of text, centred upright in `box` and shrunk to fit it if it is
// wider or taller; `align` places it across the box (left, right or centre). `drawnPixels`, when
// given, is set to the size the font comes out at once shrunk.
QPainterPath textPath(const QString &text, const QFont &font, const QRectF &box,
                      Qt::Alignment align = Qt::AlignHCenter, qreal *drawnPixels = nullptr);

// Light type with a dark halo, for titles and notes on the ink or on a scene.
void drawTitle(QPainter &p, const QPainterPath &text, const QBrush &fill, qreal halo);

// Deep ink under a gradient, with a faint tiling of eight-pointed stars and darker edges.
void drawGround(QPainter &p, const QRect &area);

// A thin brass rim just inside the picture's edge.
void drawBorder(QPainter &p, const QRect &picture);

// A brass plate filling `rect` exactly, its caption engraved in the middle, or instead an arrow
// pointing left (`arrow` -1) or right (1).
void drawButton(QPainter &p, const QRect &rect, const QString &caption, int arrow = 0);

// A brass band just outside `control`, which sits inside it; the control's own area is filled
// with its colour so that no seam shows at its edge.
void drawFrame(QPainter &p, const QRect &control, QRgb fill);

// A horizontal brass rule from `left` to `right` at height `y`, ending in small diamonds.
void drawRule(QPainter &p, qreal left, qreal right, qreal y);

// A small brass lozenge centred on `centre`.
void drawDiamond(QPainter &p, QPointF centre, qreal radius);

} // namespace skin
