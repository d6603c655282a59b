// SPDX-License-Identifier: MIT
#pragma once

#include <QTimer>
#include <functional>

// A periodic timer: once switched on it ticks every interval, through the message loop, until it
// is switched off. Switching on a timer that is already on changes nothing (its next tick stays
// where it was); switching it on from off starts a fresh interval.
class PeriodicTimer {
public:
    explicit PeriodicTimer(int intervalMs);

    void onTick(std::function<void()> handler) { m_handler = std::move(handler); }
    void setEnabled(bool on);
    bool enabled() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }

private:
    QTimer m_timer;
    std::function<void()> m_handler;
};
