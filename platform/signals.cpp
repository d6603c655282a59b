// SPDX-License-Identifier: MIT
#include "signals.h"

#include "application.h"
#include "guard.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int wakeUp[2] = {-1, -1}; // the pipe from the signal handler to the message loop

void noteSignal(int) {
    const int saved = errno;
    [[maybe_unused]] const ssize_t n = ::write(wakeUp[1], "!", 1);
    errno = saved;
}

// A signal that the program was started with ignored (nohup, a job started in the
// background by a shell without job control) stays ignored.
void handle(void (*handler)(int)) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

TerminationSignals::TerminationSignals(Application &app) {
    Q_ASSERT(wakeUp[0] < 0);
    if (::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals keep their default actions
    m_notifier = std::make_unique<QSocketNotifier>(wakeUp[0], QSocketNotifier::Read);
    connectGuarded(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [&app] {
        char bytes[16];
        while (::read(wakeUp[0], bytes, sizeof bytes) > 0) {
        }
        app.terminate();
    });
    handle(noteSignal);
}

TerminationSignals::~TerminationSignals() {
    if (!m_notifier)
        return;
    handle(SIG_DFL);
    m_notifier.reset();
    ::close(wakeUp[0]);
    ::close(wakeUp[1]);
    wakeUp[0] = wakeUp[1] = -1;
}
