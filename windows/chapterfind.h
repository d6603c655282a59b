// SPDX-License-Identifier: MIT
#pragma once

#include "richtext/arabicfind.h"

#include <QString>

class RichEdit;

// The reader's find in the chapter its text view holds, for the skinned reader's find row and
// the reading window's find bar alike: from the end of the selection (from the beginning when the
// selection is empty) to the end of the chapter and, when there is none there, from the
// chapter's beginning on, so a word in the chapter is always found.
struct ChapterFound {
    FindResult found; // found.start is -1 when the chapter does not hold the text
    bool startedOver = false;
};
ChapterFound findInChapter(const RichEdit &text, const QString &what, FindMode mode);
// Selects the match and stands it a third down the view.
void showFound(RichEdit &text, const FindResult &found);
// What the find row says for a find that started over.
QString findStartedOver();
