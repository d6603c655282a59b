// SPDX-License-Identifier: MIT
#pragma once

// The colours the window backgrounds are drawn in.

#include <QColor>

namespace skin {

// The ground of every window: deep sea ink, darker towards the bottom.
inline constexpr QRgb inkTop = 0x14304a;
inline constexpr QRgb inkBottom = 0x0a1a2b;
inline constexpr QRgb inkLine = 0x2b4d6d; // the faint tile pattern on the ground

// Brass: the buttons' faces and the frames around the controls.
inline constexpr QRgb brassLight = 0xf6e3ae;
inline constexpr QRgb brass = 0xd8b566;
inline constexpr QRgb brassDeep = 0xa57b35;
inline constexpr QRgb brassShadow = 0x4b3210;

// Type: captions on brass, titles and notes on the ink.
inline constexpr QRgb captionInk = 0x13263b;
inline constexpr QRgb ivory = 0xf3ead3;
inline constexpr QRgb mist = 0xa9bccb;

// Lamplight: the lighthouse, lit windows.
inline constexpr QRgb lamp = 0xffd27a;

inline QColor withAlpha(QRgb rgb, int alpha) {
    QColor c(rgb);
    c.setAlpha(alpha);
    return c;
}

} // namespace skin
