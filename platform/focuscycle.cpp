// SPDX-License-Identifier: MIT
#include "focuscycle.h"

#include "hotspot.h"

#include <QApplication>
#include <algorithm>

namespace {

// Sorts by top edge first, because the row search below relies on ascending tops; each row is then
// reordered by right edge, rightmost first.
void sortInReadingOrder(std::vector<HotSpot *> &spots) {
    std::stable_sort(spots.begin(), spots.end(),
                     [](const HotSpot *a, const HotSpot *b) { return a->y() < b->y(); });
    auto row = spots.begin();
    while (row != spots.end()) {
        // Only the row's first spot sets its depth: with top 10 and height 20 the bottom is 29, so
        // a spot at 29 joins and one at 30 starts the next row.
        const int bottom = (*row)->geometry().bottom();
        auto end = std::find_if(row, spots.end(), [bottom](const HotSpot *h) { return h->y() > bottom; });
        std::stable_sort(row, end, [](const HotSpot *a, const HotSpot *b) {
            return a->geometry().right() > b->geometry().right();
        });
        row = end;
    }
}

} // namespace

void FocusCycle::setHotSpots(std::vector<HotSpot *> spots) {
    sortInReadingOrder(spots);
    m_hotSpots = std::move(spots);
}

std::vector<QWidget *> FocusCycle::widgets() const {
    std::vector<QWidget *> cycle;
    auto add = [&cycle](QWidget *w) {
        // Visibility includes the ancestors, so nothing qualifies while the window itself is
        // hidden.
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            cycle.push_back(w);
    };
    std::for_each(m_controls.begin(), m_controls.end(), add);
    std::for_each(m_hotSpots.begin(), m_hotSpots.end(), add);
    return cycle;
}

bool FocusCycle::step(bool next) const {
    const std::vector<QWidget *> cycle = widgets();
    if (cycle.empty())
        return false;
    const QWidget *current = QApplication::focusWidget();
    // Focus inside a child of a compound control counts as that control; with no focused widget
    // nothing matches.
    auto at = std::find_if(cycle.begin(), cycle.end(), [current](QWidget *w) {
        return current && (w == current || w->isAncestorOf(current));
    });
    qsizetype i = at - cycle.begin();
    const auto n = qsizetype(cycle.size());
    // From outside, these starting points make the step below land on index 0 going forward or n -
    // 1 going back.
    if (at == cycle.end())
        i = next ? n - 1 : 0;
    // Adding n - 1 steps back without going negative: with n = 4, index 0 gives 3.
    cycle[std::size_t((i + (next ? 1 : n - 1)) % n)]->setFocus(next ? Qt::TabFocusReason
                                                                     : Qt::BacktabFocusReason);
    return true;
}

void FocusCycle::focusStart(QWidget *fallback) const {
    const std::vector<QWidget *> cycle = widgets();
    // A hot-spot is never chosen here, even when no control works.
    auto control = std::find_if(cycle.begin(), cycle.end(), [this](QWidget *w) {
        return std::find(m_controls.begin(), m_controls.end(), w) != m_controls.end();
    });
    if (control != cycle.end())
        (*control)->setFocus(Qt::ActiveWindowFocusReason);
    else if (fallback && fallback->isVisible())
        fallback->setFocus(Qt::ActiveWindowFocusReason);
}
