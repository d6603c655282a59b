// SPDX-License-Identifier: MIT
#include "palette.h"

namespace palette {

// The reference points into the constant table, so it never dangles.
const Theme &theme(QStringView name) {
    for (const Theme &row : themes)
        if (name == QStringView(row.name))
            return row;
    return themes.front();
}

} // namespace palette
