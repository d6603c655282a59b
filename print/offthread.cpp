// SPDX-License-Identifier: MIT
#include "offthread.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

void Rendezvous::finish(const std::function<void()> &keep) {
    const std::lock_guard hold(m_lock);
    keep();
    m_finished = true;
    // Posted to the loop, so it runs on the waiting thread while the loop lives, or never.
    if (QEventLoop *loop = m_waiting)
        QMetaObject::invokeMethod(
            loop, [this, loop] {
                m_woken = true;
                loop->quit();
            },
            Qt::QueuedConnection);
}

Waited Rendezvous::wait(std::chrono::milliseconds wait) {
    QEventLoop loop;
    {
        const std::lock_guard hold(m_lock);
        if (m_finished)
            return Waited::Done;
        m_waiting = &loop;
    }
    bool expired = false;
    QTimer::singleShot(wait, Qt::PreciseTimer, &loop, [&] {
        expired = true;
        loop.quit();
    });
    // Ends when the work wakes it, at the deadline, or at once when every loop is told to exit
    // (also when that came before this loop began).
    loop.exec();
    const std::lock_guard hold(m_lock);
    m_waiting = nullptr;
    if (m_woken)
        return Waited::Done;
    return expired ? Waited::TimedOut : Waited::Ending;
}
