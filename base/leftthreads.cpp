// SPDX-License-Identifier: MIT
#include "leftthreads.h"

#include <atomic>
#include <thread>

namespace {
// Counts unfinished detached threads, raised before each starts so that an immediate query already
// sees it.
std::atomic<int> atWork{0};
}

void startLeftThread(std::function<void()> work) {
    ++atWork;
    std::thread([work = std::move(work)] {
        work();
        --atWork;
    }).detach();
}

bool leftThreadsAtWork() {
    return atWork.load() > 0;
}
