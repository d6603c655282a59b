// SPDX-License-Identifier: MIT
#pragma once

// The five window backgrounds of a book as the package carries them: baseline JPEGs, in the
// order the windows' pictures are numbered, then the same five at twice the size.

#include "background.h"

#include <QByteArray>
#include <QList>

namespace skin {

// The faces the backgrounds are drawn with, registered from those the generator carries; an
// empty string when all are there, else the family that is missing.
QString registerArtFaces();

// One picture as the package carries it, and the sizes its lines came out at.
struct DrawnPicture {
    QByteArray jpeg;
    DrawnSizes sizes;
};

// Draws the ten pictures, all but the first each on a thread of its own.
QList<DrawnPicture> drawBackgroundSet(const BookTitles &titles);

} // namespace skin
