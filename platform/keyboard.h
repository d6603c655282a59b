// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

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
//
// A desktop that has an Arabic layout of its own beside another, switched by its own keys,
// decides alone: the program's layout stays off and Alt+Shift does nothing here. On a desktop
// whose layouts are all Arabic, the program's layout switched off types the US layout's
// characters instead, so Latin can always be typed. The desktop is read when the keyboard is
// first used, each time the program is activated and each time an edit box takes the focus.

// Turns the keyboard on, installing it on the application on first use. Without an
// application it does nothing.
void activateArabicKeyboard();

// What the keys type in the edit boxes now: Arabic while the program's layout is on, or, when
// the desktop decides, while the desktop's layout in effect is Arabic.
bool keyboardTypesArabic();

// Tells of each change of what the keys type, for the boxes that show it.
class KeyboardMode : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed();
};

// The application's one KeyboardMode, made on first use; null without an application.
KeyboardMode *keyboardMode();
