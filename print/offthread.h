// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// How a wait on work run off the calling thread ended.
enum class Waited {
    Done,     // the work finished in time; its value is there
    TimedOut, // the work did not finish within the wait
    Ending,   // the program began to end (its loops were told to exit): the caller gives up at once
};

// Lets the calling thread's events go on until `done` says yes, `wait` has passed or the
// program began to end; `done` is asked every few milliseconds.
Waited waitWhileEventsGoOn(const std::function<bool()> &done, std::chrono::milliseconds wait);

template <class T>
struct OffThread {
    Waited waited;
    T value{}; // the work's value when done, else as default-constructed
};

// Runs `work` on a thread of its own while the calling thread's events go on, for at most
// `wait`. Work that has not finished by then is left to finish alone; what it returns is then
// dropped on its own thread.
template <class T>
OffThread<T> runOffThread(std::function<T()> work, std::chrono::milliseconds wait) {
    struct Answer {
        std::mutex lock;
        std::optional<T> value;
    };
    const auto answer = std::make_shared<Answer>();
    std::thread([answer, work = std::move(work)] {
        T value = work();
        const std::lock_guard hold(answer->lock);
        answer->value.emplace(std::move(value));
    }).detach();
    const Waited waited = waitWhileEventsGoOn(
        [&answer] {
            const std::lock_guard hold(answer->lock);
            return answer->value.has_value();
        },
        wait);
    if (waited != Waited::Done)
        return {waited};
    const std::lock_guard hold(answer->lock);
    return {Waited::Done, std::move(*answer->value)};
}
