// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <optional>

// How the reader reads a book: the reader's own choices, kept per book (ReaderStore), drawn on
// the screen only. Printing and the document stay the book's.

// The face the text is drawn in: the book's own (Noto Naskh Arabic), or Amiri, the classic
// book face.
enum class ReadingFace { Book, Amiri };

// The distance from line to line: the book's own, or one of two pitches set by the text's
// size (comfortable, compact), the same whatever the face's own line height.
enum class LineSpacing { Book, Comfortable, Compact };

// The width of the column of text, in characters of its running text.
enum class Measure { Narrow, Normal, Wide };

struct ReadingSettings {
    QString theme; // the palette's row (reader/palette.h) by its name
    ReadingFace face = ReadingFace::Book;
    // None while the reader has not chosen: the skinned reader keeps the book's spacing, the
    // reading window reads comfortably.
    std::optional<LineSpacing> spacing;
    Measure measure = Measure::Normal;
    bool diacritics = true; // the marks over and under the letters drawn
    bool twoPages = true;   // two pages side by side, as an open book, where the window is wide

    bool operator==(const ReadingSettings &) const = default;
};

constexpr int measureCharacters(Measure measure) {
    switch (measure) {
    case Measure::Narrow:
        return 55;
    case Measure::Wide:
        return 85;
    case Measure::Normal:
        break;
    }
    return 68;
}

// The pitch from line to line, as a multiple of the text's size (its em); none for the book's.
constexpr std::optional<double> linePitch(LineSpacing spacing) {
    switch (spacing) {
    case LineSpacing::Comfortable:
        return 1.8;
    case LineSpacing::Compact:
        return 1.5;
    case LineSpacing::Book:
        break;
    }
    return std::nullopt;
}
