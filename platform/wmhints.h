// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// On X, Qt marks a window it minimises as one to start iconic (the initial state of its
// window-manager hints) and leaves the mark when the desktop itself gives the window back, so
// the window's next mapping would send it straight to the taskbar. This puts a hidden window's
// mark back to a normal start; it does nothing off X or before the window has a native window.
void startNotIconic(QWidget *window);

// Marks a window as transient for opener (WM_TRANSIENT_FOR), or for nothing again when opener is
// null, so the window manager keeps it above its opener. Qt writes the mark only for dialogs and
// tools; the program's windows are plain top-level windows. Does nothing off X.
void setTransientFor(QWidget *window, QWidget *opener);
