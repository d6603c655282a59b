// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <functional>

// Runs `then` once, as soon as the window is on the screen: after the handling of its next paint
// event, when the painting has been handed to the display; or before the first press of a key
// or a button anywhere, which may want what `then` makes ready; or half a second from now, for
// a window the display never paints. Nothing runs if the window goes first.
void whenOnScreen(QWidget &window, std::function<void()> then);
