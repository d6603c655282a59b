#include "timer.h"

#include "guard.h"

PeriodicTimer::PeriodicTimer(int intervalMs) {
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { guarded(m_handler); });
}

void PeriodicTimer::setEnabled(bool on) {
    if (!on)
        m_timer.stop();
    else if (!m_timer.isActive()) // QTimer::start() would restart a running timer
        m_timer.start();
}
