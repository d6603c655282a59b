#pragma once

#include <functional>

// Runs one event handler. An error raised in it abandons the rest of the handler and is shown
// in the error box; then control goes back to whoever delivered the event. No exception ever
// leaves this function, so none crosses Qt's event loop.
void guarded(const std::function<void()> &handler) noexcept;
