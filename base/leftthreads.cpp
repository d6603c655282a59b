// SPDX-License-Identifier: MIT
#include "leftthreads.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
// Keeps a count of detached threads under one mutex, which callers can read or wait on until it
// falls to zero.
std::mutex lock;
std::condition_variable ended;
int atWork = 0;
}

void startLeftThread(std::function<void()> work) {
    {
        const std::lock_guard hold(lock);
        // Counted before the thread starts, so a wait begun right after this call already includes
        // it.
        ++atWork;
    }
    std::thread([work = std::move(work)] {
        work();
        const std::lock_guard hold(lock);
        --atWork;
        ended.notify_all();
    }).detach();
}

bool leftThreadsAtWork() {
    const std::lock_guard hold(lock);
    return atWork > 0;
}

bool leftThreadsEnd(std::chrono::milliseconds grace) {
    std::unique_lock hold(lock);
    return ended.wait_for(hold, grace, [] { return atWork == 0; });
}
