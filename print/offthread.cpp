// SPDX-License-Identifier: MIT
#include "offthread.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

Waited waitWhileEventsGoOn(const std::function<bool()> &done, std::chrono::milliseconds wait) {
    const QDeadlineTimer deadline(wait);
    std::optional<Waited> ended;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            ended = Waited::Done;
        else if (deadline.hasExpired())
            ended = Waited::TimedOut;
        if (ended)
            loop.quit();
    });
    poll.start(10);
    // Ends on the answer, at the deadline, or at once when every loop is told to exit (also
    // when that came before this loop began).
    loop.exec();
    return ended.value_or(Waited::Ending);
}
