// SPDX-License-Identifier: MIT
#pragma once

// The background picture of one window: its ground and title art, a frame around each
// visible control and a brass button under each visible hot-spot, all from its layout.

#include "windows/layout.h"

#include <QImage>

namespace skin {

QImage drawBackground(const layout::Window &window);

} // namespace skin
