// SPDX-License-Identifier: MIT
#pragma once

// Registers the faces carried inside the program and maps the names the book and the window
// layouts use onto them: the chapters' Arabic font, and "MS Sans Serif" for the windows.
void registerBookFonts();

inline constexpr char windowFontFamily[] = "MS Sans Serif";
// The Arabic faces a reader may choose, and each one bare: its vowel marks not drawn, its
// letters, their joining and their positions the same.
inline constexpr char bookFontFamily[] = "Noto Naskh Arabic";
inline constexpr char amiriFontFamily[] = "Amiri";
inline constexpr char bareBookFontFamily[] = "Qavelund Bare Naskh";
inline constexpr char bareAmiriFontFamily[] = "Qavelund Bare Amiri";
inline constexpr int windowFontPixels = 11;
