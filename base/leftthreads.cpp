// SPDX-License-Identifier: MIT
#include "leftthreads.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct Count {
    std::mutex lock;
    std::condition_variable changed;
    int atWork = 0;
    int inLibrary = 0;
};

Count &count() {
    static Count *const c = new Count; // never destroyed: left threads outlive the statics
    return *c;
}

void add(int Count::*field, int by) {
    Count &c = count();
    {
        const std::lock_guard hold(c.lock);
        c.*field += by;
    }
    c.changed.notify_all();
}

} // namespace

void startLeftThread(std::function<void()> work) {
    add(&Count::atWork, 1);
    std::thread([work = std::move(work)] {
        work();
        add(&Count::atWork, -1);
    }).detach();
}

InLibraryCall::InLibraryCall() {
    add(&Count::inLibrary, 1);
}

InLibraryCall::~InLibraryCall() {
    add(&Count::inLibrary, -1);
}

bool leftThreadsAtWork() {
    Count &c = count();
    const std::lock_guard hold(c.lock);
    return c.atWork > 0;
}

bool leftThreadsEnded(std::chrono::milliseconds wait) {
    Count &c = count();
    std::unique_lock hold(c.lock);
    c.changed.wait_for(hold, wait, [&c] { return c.atWork == 0 || c.inLibrary > 0; });
    return c.atWork == 0;
}
