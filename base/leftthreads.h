// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>

// Threads the program leaves to end alone, for work it can neither wait for nor cancel: a call
// into a library that waits on a service (the speech service's voice search, a spooler that does
// not answer), and the loop a found voice is spoken on, which ends when its owner goes. The
// libraries' teardown at the process's end would pull their state from under such a thread, so
// the end waits for them briefly, and while one is still inside such a call, or does not end,
// the program ends its process without that teardown (app/main.cpp).
void startLeftThread(std::function<void()> work);

// Marks the calling thread, for the scope's life, as inside a library call that waits on a
// service and may never come back.
class InLibraryCall {
public:
    InLibraryCall();
    ~InLibraryCall();
    InLibraryCall(const InLibraryCall &) = delete;
    InLibraryCall &operator=(const InLibraryCall &) = delete;
};

// Whether a thread started so has not yet returned from its work.
bool leftThreadsAtWork();

// Waits at most `wait` for every thread started so to end, and not at all while one is inside
// a library call. Returns whether none is left.
bool leftThreadsEnded(std::chrono::milliseconds wait);
