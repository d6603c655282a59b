// SPDX-License-Identifier: MIT
#pragma once

// A second row of the palette for the suites that check every colour drawn comes from it, and
// the count of a colour's pixels in what a widget draws.

#include "reader/palette.h"

#include <QImage>
#include <QWidget>

namespace gui {

// A theme of other colours than the paper row's every one, its chapter colours mapped.
inline constexpr palette::Theme dusk{u"dusk",   0x202830, 0xE8E0C8, 0x806020, 0x101010,
                                     0x405868, 0x20E0E0, 0xF0F0F0, 0xD8A040};

// How many pixels of the widget, as it draws itself, are of that colour.
inline int pixelsOf(QWidget *widget, palette::Rgb colour) {
    const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x)
            count += (line[x] & 0xFFFFFF) == colour;
    }
    return count;
}

} // namespace gui
