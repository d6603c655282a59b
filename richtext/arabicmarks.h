// SPDX-License-Identifier: MIT
#pragma once

#include "unbrokenruns.h"

#include <QChar>

// A diacritic (U+064B … U+065F, U+0670) or a tatweel (U+0640): what stands on a letter rather
// than being one.
inline bool isArabicMark(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x064B && u <= 0x065F) || u == 0x0670 || u == 0x0640;
}

// What the find passes over between letters: a mark, or the break point the loading puts into
// an overlong run, which is no letter either.
inline bool isPassedOver(QChar c) {
    return isArabicMark(c) || c.unicode() == loadedBreak;
}
