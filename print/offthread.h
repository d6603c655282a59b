// SPDX-License-Identifier: MIT
#pragma once

#include "base/leftthreads.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QEventLoop;

// How a wait on work run off the calling thread ended.
enum class Waited {
    Done,     // the work finished in time; its value is there
    TimedOut, // the work did not finish within the wait
    Ending,   // the program began to end (its loops were told to exit): the caller gives up at once
};

// Where a thread that waits, its events going on, meets the thread doing the work.
class Rendezvous {
public:
    // On the working thread: keeps the work's result (`keep` runs under the lock) and wakes the
    // waiting thread, if it still waits.
    void finish(const std::function<void()> &keep);
    // On the waiting thread: lets its events go on until the work is finished, `wait` has
    // passed or the program began to end.
    Waited wait(std::chrono::milliseconds wait);

private:
    std::mutex m_lock;
    bool m_finished = false;
    QEventLoop *m_waiting = nullptr; // the waiting thread's loop, while it runs
    bool m_woken = false;            // the waiting thread's own
};

template <class T>
struct OffThread {
    Waited waited;
    T value{}; // the work's value when done, else as default-constructed
};

// Runs `work` on a thread of its own while the calling thread's events go on, for at most
// `wait`. Work that has not finished by then is left to finish alone (base/leftthreads.h); what
// it returns is then dropped on its own thread.
template <class T>
OffThread<T> runOffThread(std::function<T()> work, std::chrono::milliseconds wait) {
    struct Answer {
        Rendezvous meeting;
        std::optional<T> value;
    };
    const auto answer = std::make_shared<Answer>();
    startLeftThread([answer, work = std::move(work)] {
        T value = work();
        answer->meeting.finish([&] { answer->value.emplace(std::move(value)); });
    });
    const Waited waited = answer->meeting.wait(wait);
    if (waited != Waited::Done)
        return {waited};
    return {Waited::Done, std::move(*answer->value)}; // finished: the worker has let go of it
}
