// SPDX-License-Identifier: MIT
#include "hitwalk.h"

#include "platform/colour.h"
#include "platform/hotspot.h"

int nextHitRow(int row, int count, int step) {
    if (count <= 0)
        return -1;
    // A row left over from a longer list counts as no row too.
    if (row < 0 || row >= count)
        return step > 0 ? 0 : count - 1;
    // In C++ the remainder of a negative number is negative, hence the added count: row 0 of 5
    // with step -1 gives -1, then 4.
    return ((row + step) % count + count) % count;
}

HitWalk::HitWalk(QWidget *reader, QWidget *cover, HotSpot *previous, HotSpot *next,
                 std::function<void(int step)> walk)
    : QObject(reader), m_cover(cover), m_previous(previous), m_next(next) {
    // The cover is the well's paper, laid over the arrows drawn in it.
    m_cover->setAutoFillBackground(true);
    m_previous->raise(); // the arrows' hot-spots lie above the cover, made after them
    m_next->raise();
    m_next->onClick([walk] { walk(1); });
    m_previous->onClick([walk] { walk(-1); });
    offer(false);
}

void HitWalk::SetPaper(QRgb paper) {
    setRoleColour(*m_cover, QPalette::Window, paper);
}

// Cover and arrows are always switched in opposite directions. The shortcuts are not touched, so
// F3 calls `walk` even while the arrows are hidden.
void HitWalk::offer(bool hits) {
    m_cover->setVisible(!hits);
    m_previous->setVisible(hits);
    m_next->setVisible(hits);
}
