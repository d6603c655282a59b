// SPDX-License-Identifier: MIT
#pragma once

#include <QPrinterInfo>
#include <chrono>
#include <optional>

// The system's default printer, asked of the spooler on a thread of its own while the calling
// thread's events go on, for at most `wait`. A spooler that has not answered by then counts as
// no printer: the info is null. Empty when the program began to end meanwhile (its loops were
// told to exit), so the caller gives up at once. The asking thread is left to finish alone.
std::optional<QPrinterInfo> lookUpDefaultPrinter(std::chrono::milliseconds wait);
