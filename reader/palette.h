// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>
#include <QtGlobal>
#include <array>

// Every colour the reader draws, in one table: a theme is one row of it. The windows take
// their colours from the row the reader's store names (ReaderStore::theme) and spell none of
// their own. Colours are 0xRRGGBB.
namespace palette {

using Rgb = quint32;

struct Theme {
    const char16_t *name; // as the store keeps it
    Rgb paper;            // the reading surfaces: the text view, the chapter list, the find box,
                          // the reading view and the cover of the hit walk's arrows
    Rgb ink;              // the controls' text, and the text the chapter leaves uncoloured
    Rgb selection;        // the selection's background while the text view has the focus
    Rgb selectedInk;      // the selected text
    Rgb readAloud;        // the background of the sentence being read aloud
    Rgb focusOuter;       // the focus mark of a hot-spot: a bright frame
    Rgb focusInner;       //   with a dark one inside it, seen on light and dark pictures alike
};

inline constexpr std::array themes{
    Theme{u"paper", 0xFFFFEC, 0x000000, 0x308CC6, 0xFFFFFF, 0xCDE4F7, 0xFFC800, 0x000000},
};

// The row of that name; the first row for a name the table does not hold (a store written by
// a program that knows more themes).
const Theme &theme(QStringView name);

} // namespace palette
