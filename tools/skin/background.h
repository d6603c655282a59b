// SPDX-License-Identifier: MIT
#pragma once

// The background picture of one window: its ground and title art, a frame around each
// visible control and a brass button under each visible hot-spot, all from its layout. At a
// scale of 2 the same drawing is made at twice the size in each direction, every line, face and
// caption drawn at the finer pixels rather than enlarged, for screens of twice the density.

#include "windows/layout.h"

#include <QImage>
#include <QString>

namespace skin {

// The words the backgrounds carry: the book's title in gilt, a line under it (the subtitle, or
// the author) and the publisher's line; an empty line is left out.
struct BookTitles {
    QString title;
    QString subtitle;
    QString publisher;
    static BookTitles ownBook(); // this program's own book
};

// The size, in pixels of the picture at scale 1, the title and the subtitle were drawn at where
// they came out smallest (shrunk to fit their place); 0 for a line the picture does not carry.
struct DrawnSizes {
    qreal title = 0;
    qreal subtitle = 0;
};

QImage drawBackground(const layout::Window &window, int scale = 1,
                      const BookTitles &titles = BookTitles::ownBook(),
                      DrawnSizes *sizes = nullptr);

} // namespace skin
