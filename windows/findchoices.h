// SPDX-License-Identifier: MIT
#pragma once

// The choices beside a find box, the reader's and the search's alike: how the find matches.

#include "layout.h"
#include "richtext/arabicfind.h"

#include <QCheckBox>

// A check box saying its layout entry's caption, read right to left.
QCheckBox *findChoice(QWidget *parent, const layout::Control &entry);

// The find mode the check boxes choose.
FindMode findModeOf(const QCheckBox *wholeWords, const QCheckBox *allForms);
