// SPDX-License-Identifier: MIT
#pragma once

// What the GUI suites know of the find book (fixtures/findbook).

#include <QStringList>

namespace findbook {

// The first line of each chapter: its heading.
inline const QStringList headings{
    "aaaa",         "الفصل الثاني", "الفصل الثالث", "Chapter four",
    "الفصل الخامس", "الفصل السادس", "الفصل السابع", "الفصل الثامن",
};

inline const QString noResults = QStringLiteral("ليس هناك نتائج للبحث");

} // namespace findbook
