// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <vector>

class HotSpot;

// A window's keyboard cycle: its working controls in the order they were added, then its
// hot-spots in reading order (rows from the top, each row from the right; a hot-spot that starts
// above the bottom of the first one of a row belongs to that row). What is hidden, disabled or
// takes no Tab focus is passed over.
class FocusCycle {
public:
    void addControl(QWidget *control) { m_controls.push_back(control); }
    // The window's hot-spots, in any order; they are kept in reading order.
    void setHotSpots(std::vector<HotSpot *> spots);
    const std::vector<HotSpot *> &hotSpots() const { return m_hotSpots; }

    // The cycle as it stands now.
    std::vector<QWidget *> widgets() const;
    // Moves the focus to the next (or the one before) in the cycle from the focused widget, past
    // the end to the start and the other way round; from outside the cycle, to its first (or
    // last). False when the cycle is empty.
    bool step(bool next) const;
    // Gives the focus to the first working control of the cycle, else to `fallback` when it is
    // visible.
    void focusStart(QWidget *fallback) const;

private:
    std::vector<QWidget *> m_controls;
    std::vector<HotSpot *> m_hotSpots;
};
