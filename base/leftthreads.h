// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>

// Threads the program leaves to end alone, for work it can neither wait for nor cancel: a call
// into a library that waits on a service (the speech service's list of voices, a speech service or a spooler that does
// not answer). The libraries' teardown at the process's end would pull their state from under
// such a thread, so while one is still at work the program ends its process without that
// teardown (app/main.cpp).
void startLeftThread(std::function<void()> work);
// Whether a thread started so has not yet returned from its work.
bool leftThreadsAtWork();
// Waits up to `grace` for the threads started so to return from their work: true when none is
// left at work. A thread whose service answers ends within it once its owner has let it go; one
// still inside a library call after it is taken as stuck there.
bool leftThreadsEnd(std::chrono::milliseconds grace);
