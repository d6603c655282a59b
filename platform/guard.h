// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// Runs one event handler. An error raised in it abandons the rest of the handler and is shown
// in the error box, or, for the window layer's own misuse errors, written to stderr; then
// control goes back to whoever delivered the event. No exception ever leaves this function, so
// none crosses Qt's event loop.
void guarded(const std::function<void()> &handler) noexcept;

// The message an exception carries: our Error's own, else what() read as UTF-8.
QString errorMessage(const std::exception &e);

// The one way a Qt signal reaches a handler of the program: through the guard above, with the
// signal's arguments when the handler takes them, else with none. The connection ends with the
// context object.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal,
                                       const QObject *context, Handler handler) {
    return QObject::connect(sender, signal, context,
                            [handler = std::move(handler)](const auto &...args) {
                                guarded([&] {
                                    if constexpr (std::is_invocable_v<Handler, decltype(args)...>)
                                        handler(args...);
                                    else
                                        handler();
                                });
                            });
}
