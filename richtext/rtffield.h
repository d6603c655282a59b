// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// A SYMBOL field's instruction: SYMBOL code [\f "font"] [\s points] [\u] [\a] [\h] [\j].
struct SymbolField {
    bool valid = false;
    uint code = 0;
    bool unicode = false; // \u, or a code above 255: the code is a Unicode code point
    QString font;         // \f: the font the code is taken in
    qreal points = 0;     // \s: the size in points, 0 when not given
};

SymbolField parseSymbolField(const QString &instruction);

// A PAGE field: the number of the page it is printed on.
bool isPageField(const QString &instruction);
