// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

// The faces that draw signs and pictures where a text face draws letters: text written in
// one of them is read as the characters the face shows, so that the screen, copy, find,
// read aloud and print all meet the same character.
enum class SymbolFace : unsigned char { None, Symbol, Wingdings, Wingdings2, Wingdings3, Webdings };

// The face a font family names, by its name (any case); None for any other family.
SymbolFace symbolFaceOf(QStringView family);

// The character the face draws for an 8-bit code, or for the private-use character
// U+F020 … U+F0FF that stands for that code; 0 where the face has none of its own.
char32_t symbolCharacter(SymbolFace face, char32_t code);

// Replaces, in place, each private-use character U+F020 … U+F0FF with the face's character.
void mapSymbolText(SymbolFace face, QString &text);
