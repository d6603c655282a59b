#pragma once

// One way to play the user: the mouse (its left button) and the keys, through the display's
// XTEST extension, aimed at the hot-spots and controls of the program's windows by their names
// in the layout tables. Each request is synced, so the display has dealt the event out when the
// call returns. A window stands centred on the primary screen, as the program places it.
// Failures (no XTEST, a name the layout does not have, a key the keyboard lacks) throw
// std::runtime_error.

#include "windows/layout.h"

#include <QPoint>
#include <QRect>

namespace player {

// A hot-spot's or a working control's rectangle on the screen.
QRect rect(const layout::Window &window, const char *name);
QPoint centre(const layout::Window &window, const char *name);

void moveTo(QPoint at);
void click();
void doubleClick();
// Moves to the centre of the named hot-spot or control and clicks there.
void clickOn(const layout::Window &window, const char *name);
// `key` takes an X keysym; `type` characters an unshifted key of the keyboard types.
void key(unsigned long keysym);
void type(const char *latin);

} // namespace player
