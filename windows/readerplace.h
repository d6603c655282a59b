// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <optional>

// What the reader keeps from one run to the next: the chapter on show, the first position of
// the line at the top of its view and the text size step. One small file in the desktop's
// configuration directory, replaced whole on every write.
struct ReaderPlace {
    int chapter = 0; // from 1
    int top = 0;     // a rich-text position
    int sizeStep = 0;
};

// The place file: <configuration directory>/qavelund/place.
QString readerPlaceFile();

// The place kept; none when there is no file, or it cannot be read, or it holds anything but
// a place this program wrote (a size step out of range included).
std::optional<ReaderPlace> loadReaderPlace();

// Writes the place atomically: a reader of the file sees the old place or the new one, never
// a part. A failure leaves the old file and is not reported.
void saveReaderPlace(const ReaderPlace &place);
