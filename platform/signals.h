// SPDX-License-Identifier: MIT
#pragma once

#include <QSocketNotifier>
#include <memory>

class Application;

// While it lives, SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C in a terminal, the
// terminal closed) end the program as its own exit does: the application is terminated, every
// message loop ends and the code after each runs, so the windows delete their staged files as
// on closing, a directory made for this run goes, and the exit code is 0. The signal handler
// only writes a byte into a pipe; the message loop does the rest, so a signal that comes before
// the loop runs takes effect as it starts. One at a time.
class TerminationSignals {
public:
    explicit TerminationSignals(Application &app);
    ~TerminationSignals(); // the signals' default actions come back
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
};
