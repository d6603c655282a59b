// SPDX-License-Identifier: MIT
#pragma once

// The program's icon: a brass-rimmed tile of the night sea with the lit lighthouse of the
// northern cape on its rock and the crescent above, in the colours of the window backgrounds.

#include <QImage>

namespace skin {

// The icon `size` pixels square, transparent outside its rounded tile.
QImage drawIcon(int size);

} // namespace skin
