// SPDX-License-Identifier: MIT
#pragma once

#include <QRectF>

class QAbstractTextDocumentLayout;
class QPainter;

// Draws what a document's layout paints in `area` besides its text: the tables' borders and
// cell shading, as the screen shows them, so a page drawn line by line gets them too. The
// text itself is left out, so no line is drawn twice. `area` is in the layout's coordinates,
// the painter set for them; nothing is drawn outside it.
void drawDecorations(QPainter &painter, QAbstractTextDocumentLayout &layout, const QRectF &area);
