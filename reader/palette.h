// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>
#include <QtGlobal>
#include <array>
#include <optional>

// Every colour the program draws over its pictures, in one table: a theme is one row of it, and
// adding a row is all a new theme needs. The reader is drawn in the row its store names
// (ReaderStore::theme), the other windows' focus marks in the first; the skin's pictures are
// drawn with the first row's paper. Colours are 0xRRGGBB. The windows' grounds around their
// pictures are the skin's (windows/layout.h). The chapters keep their own colours in the
// document, the one printed; a row that maps them does so in the view only.
namespace palette {

using Rgb = quint32;

struct Theme {
    const char16_t *name; // as the store keeps it
    Rgb paper;            // the reading surfaces: the text view, the chapter list, the find box,
                          // the reading view and the cover of the hit walk's arrows
    Rgb ink;              // the controls' text, the reading view's title, and the chapter's text
                          // that the chapter leaves uncoloured
    Rgb selection;        // the selection's background while its control has the focus
    Rgb selectedInk;      // the selected text
    Rgb readAloud;        // the background of the sentence being read aloud
    Rgb focusOuter;       // the focus mark of a hot-spot: a bright frame
    Rgb focusInner;       //   with a dark one inside it, seen on light and dark pictures alike
    // The chapters' own colours in the view: none keeps them; else the chapter's black is
    // drawn in the ink and every other colour it gives (its headings') in this one.
    std::optional<Rgb> headings;
    // The four colours a reader highlights text in, drawn under the text in the view only.
    std::array<Rgb, 4> highlights;
};

// In the order Ctrl+T goes through them. Night is light on dark: the chapter's black is drawn
// in its ink and the headings' colours in a warm light one, so both stay legible.
inline constexpr std::array themes{
    Theme{u"paper", 0xFFFFEC, 0x000000, 0x308CC6, 0xFFFFFF, 0xCDE4F7, 0xFFC800, 0x000000, {},
          {0xFFE27A, 0xBFE8A6, 0xF9C9A0, 0xF2BDD8}},
    Theme{u"sepia", 0xF3E7CD, 0x4A3626, 0x8A5A2B, 0xFFF8EA, 0xE3CFA4, 0xFFC800, 0x000000, {},
          {0xF0D26A, 0xC8DB9E, 0xEBB98C, 0xE4B2CA}},
    // Its highlights are dark tints, under which the light ink stays legible.
    Theme{u"night", 0x1D1F22, 0xD6D0C4, 0x3D6A99, 0xFFFFFF, 0x3A3526, 0xFFC800, 0x000000,
          0xE2B66A, {0x675620, 0x34522E, 0x66402A, 0x5A3350}},
};

// The row a desktop that prefers dark colours starts in.
inline constexpr char16_t darkTheme[] = u"night";

// The colour of a quiet hint on a theme's paper: its ink halfway to the paper.
constexpr Rgb quietInk(const Theme &theme) {
    Rgb mixed = 0;
    for (int shift : {16, 8, 0})
        mixed |= ((((theme.ink >> shift) & 0xFF) + ((theme.paper >> shift) & 0xFF)) / 2) << shift;
    return mixed;
}

// The row of that name; the first row for a name the table does not hold (a store written by
// a program that knows more themes).
inline const Theme &theme(QStringView name) {
    for (const Theme &row : themes)
        if (name == QStringView(row.name))
            return row;
    return themes.front();
}

// The row after the one of that name, the first after the last (and after a name the table
// does not hold).
inline const Theme &nextTheme(QStringView name) {
    const auto at = std::size_t(&theme(name) - themes.data());
    return themes[at + 1 < themes.size() ? at + 1 : 0];
}

} // namespace palette
