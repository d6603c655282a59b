// SPDX-License-Identifier: MIT
#pragma once

// The hit walk of the reader: from one search hit to the next across the chapters.

#include <QObject>
#include <QRgb>
#include <functional>

class HotSpot;
class QWidget;

// The row a walk of `step` (1 the next, -1 the one before) goes to from `row` among `count`
// rows: past the last it wraps to the first and before the first to the last; from no row
// (-1) the next is the first and the one before is the last. -1 when there is no row.
int nextHitRow(int row, int count, int step);

// The pair of arrows drawn in the reader's picture: each calls `walk` with 1 (the next hit) or
// -1 (the one before), as the reader's commands F3 and Shift+F3 do. The arrows are two hot-spots
// and the cover that hides their drawing: they show only once offered.
class HitWalk : public QObject {
public:
    HitWalk(QWidget *reader, QWidget *cover, HotSpot *previous, HotSpot *next,
            std::function<void(int step)> walk);

    // Shows the arrows while there are hits, and hides them when there are none.
    void offer(bool hits);
    // The well's paper, which the cover is drawn in.
    void SetPaper(QRgb paper);

private:
    QWidget *const m_cover;
    HotSpot *const m_previous;
    HotSpot *const m_next;
};
