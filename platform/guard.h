#pragma once

#include <QString>
#include <exception>
#include <functional>

// Runs one event handler. An error raised in it abandons the rest of the handler and is shown
// in the error box, or, for the window layer's own misuse errors, written to stderr; then
// control goes back to whoever delivered the event. No exception ever leaves this function, so
// none crosses Qt's event loop.
void guarded(const std::function<void()> &handler) noexcept;

// The message an exception carries: our Error's own, else what() read as UTF-8.
QString errorMessage(const std::exception &e);
