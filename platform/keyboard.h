#pragma once

// The program's own Arabic keyboard, for its edit boxes. While it is on, a key press in a
// QLineEdit that would type a Latin character types what the standard Arabic (101) layout
// has on the same physical key instead: the key is known by its X11 key code, or, for an
// event without one (a test driver's), by its key on a US keyboard; Shift gives the shifted
// level. Keys that type anything else pass unchanged (a desktop already on an Arabic layout),
// and so do keys held with Ctrl, Alt or Meta, so shortcuts work, and the keypad's.
//
// Alt and Shift pressed together, with no other key, turn it off and on for the whole
// program when one of them is released. Nothing outside the program changes: the desktop
// keeps its own layout.

// Turns the keyboard on, installing it on the application on first use. Without an
// application it does nothing.
void activateArabicKeyboard();
