// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Drops the characters that cannot stand in a paragraph's text (the control characters but
// the tab, and the document's own markers), turns a paragraph separator into a line
// separator and a surrogate without its partner into U+FFFD.
void keepTextCharacters(QString &text);
