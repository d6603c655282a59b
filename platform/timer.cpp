// SPDX-License-Identifier: MIT
#include "timer.h"

#include "guard.h"

// Wraps a QTimer whose guarded timeout looks up the handler at each tick, so it can be replaced
// while running and may be unset.
PeriodicTimer::PeriodicTimer(int intervalMs) {
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connectGuarded(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (m_handler)
            m_handler();
    });
}

void PeriodicTimer::setEnabled(bool on) {
    if (!on)
        m_timer.stop();
    else if (!m_timer.isActive()) // QTimer::start() would restart a running timer
        m_timer.start();
}
