// SPDX-License-Identifier: MIT
#pragma once

// Registers the faces carried inside the program and maps the names the book and the window
// layouts use onto them: the chapters' Arabic font, and "MS Sans Serif" for the windows.
void registerBookFonts();

inline constexpr char windowFontFamily[] = "MS Sans Serif";
inline constexpr int windowFontPixels = 11;
