// SPDX-License-Identifier: MIT
#pragma once

#include "offthread.h"

#include <memory>

class QPrinter;

// The system's default printer, asked of the spooler and opened (its description read, which
// asks the spooler again) at `dpi` on a thread of its own while the calling thread's events go
// on, for at most `wait`. Null when there is none; a spooler that has not answered in time
// gives TimedOut and no printer.
OffThread<std::shared_ptr<QPrinter>> openDefaultPrinter(int dpi, std::chrono::milliseconds wait);
