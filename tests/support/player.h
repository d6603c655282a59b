// SPDX-License-Identifier: MIT
#pragma once

// One way to play the user: the mouse (its left button) and the keys, through the display's
// XTEST extension, aimed at the hot-spots and controls of the program's windows by their names
// in the layout tables. Each request is synced, so the display has dealt the event out when the
// call returns. A window is found where it stands on the display, the program's window of its
// size; one not found stands centred on the primary screen, as the program first places it.
// Failures (no XTEST, a name the layout does not have, a key the keyboard lacks) throw
// std::runtime_error.

#include "windows/layout.h"

#include <QPoint>
#include <QRect>
#include <vector>

namespace player {

// Where the window's top-left corner stands on the screen: where the program's viewable window
// of its shown size is, else centred.
QPoint origin(const layout::Window &window);
// A hot-spot's or a working control's rectangle on the screen.
QRect rect(const layout::Window &window, const char *name);
QPoint centre(const layout::Window &window, const char *name);

// The layout's window by its object name ("mainf", "bookf", …).
const layout::Window &window(const char *object);
// The centre of row `row` (from 0) of a list control, on the screen.
QPoint row(const layout::Window &window, const char *list, int row);

void moveTo(QPoint at);
// The same in the display's own pixels.
void moveToPixel(QPoint native);
// Button 1 is the left button, 3 the right.
void click(int button = 1);
void doubleClick();
// Moves to the centre of the named hot-spot or control and clicks there.
void clickOn(const layout::Window &window, const char *name);
// `key` takes an X keysym; `chord` holds keys down together, in order (e.g. Control_L, a);
// `type` takes characters an unshifted key of the keyboard types.
void key(unsigned long keysym);
void chord(const std::vector<unsigned long> &keysyms);
void type(const char *latin);

} // namespace player
