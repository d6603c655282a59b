// SPDX-License-Identifier: MIT
#pragma once

// The picture of Qavelund the title art is made of: the town at dusk, seen from the sea.

#include <QPainter>

namespace skin {

// The whole scene filling `area`: sky and crescent, the northern cape with its lighthouse,
// fog over the water, the blue stone town on its hill, the harbour wall and a boat.
void drawScene(QPainter &p, const QRectF &area);

// The crescent of radius `r` centred on `centre`, in its soft glow.
void drawMoon(QPainter &p, QPointF centre, qreal r);

// A lit lighthouse `height` tall whose tower stands on `base`, with its two beams reaching
// `reach` to either side.
void drawLighthouse(QPainter &p, QPointF base, qreal height, qreal reach);

} // namespace skin
