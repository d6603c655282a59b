// SPDX-License-Identifier: MIT
#pragma once

// How a screen reader sees the program's windows: each a frame (a dialog while it is shown
// modally), named by the program's title and the window's purpose. Installed once, by the first
// window made.
void installWindowAccessibility();
