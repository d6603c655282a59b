// SPDX-License-Identifier: MIT
#pragma once

// The reader's text view as the layout places it, for the figures and the fuzzer that lay text
// out at the width a reader sees.

#include "windows/layout.h"

#include <string_view>

namespace support {

inline constexpr QRect readerView() {
    for (const layout::Control &c : layout::bookControls) {
        if (std::string_view(c.name) == "RichEdit1")
            return c.rect;
    }
    return {};
}
// The width the text is laid out at: the view's frame takes one pixel on either side.
inline constexpr int readerTextWidth = readerView().width() - 2;

} // namespace support
