// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

// Threads the program leaves to end alone, for work it can neither wait for nor cancel: a call
// into a library that waits on a service (the speech service's voice search, a spooler that does
// not answer). The libraries' teardown at the process's end would pull their state from under
// such a thread, so while one is still at work the program ends its process without that
// teardown (app/main.cpp).
void startLeftThread(std::function<void()> work);
// Whether a thread started so has not yet returned from its work.
bool leftThreadsAtWork();
