// SPDX-License-Identifier: MIT
#include "defaultprinter.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// What the asking thread hands back; shared, since it may outlive the wait.
struct Answer {
    std::mutex lock;
    bool given = false;
    QPrinterInfo printer;
};

} // namespace

std::optional<QPrinterInfo> lookUpDefaultPrinter(std::chrono::milliseconds wait) {
    const auto answer = std::make_shared<Answer>();
    std::thread([answer] {
        QPrinterInfo printer = QPrinterInfo::defaultPrinter();
        const std::lock_guard hold(answer->lock);
        answer->printer = std::move(printer);
        answer->given = true;
    }).detach();

    const QDeadlineTimer deadline(wait);
    const auto given = [&answer] {
        const std::lock_guard hold(answer->lock);
        return answer->given;
    };
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (given() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(10);
    // Returns on the answer, at the deadline, or when every loop is told to exit.
    loop.exec();
    const std::lock_guard hold(answer->lock);
    if (answer->given)
        return answer->printer;
    if (deadline.hasExpired())
        return QPrinterInfo();
    return std::nullopt;
}
