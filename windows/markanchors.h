// SPDX-License-Identifier: MIT
#pragma once

#include "reader/marks.h"

#include <QList>
#include <QStringView>

// Marks made from a chapter's text (its document's toRawText(), the positions the view's
// cursor and selection speak in) and found again in it.

// A highlight of positions position … position + length of chapter `chapter`, with its quote;
// the positions hold text (a mark without words could not be found again, nor kept).
Mark highlightOf(QStringView chars, int chapter, int position, int length, int colour,
                 const QString &note = {});
// A bookmark at the line that begins at `position`, quoting its first words.
Mark bookmarkOf(QStringView chars, int chapter, int position);

// Anchors every mark of chapter `chapter` in the chapter's text as it is now: a mark whose
// words are found is moved onto them and is no longer orphaned; one whose words are gone keeps
// its last position and is flagged orphaned. Other chapters' marks are left as they are.
// Returns whether any mark changed.
bool anchorMarks(QList<Mark> &marks, int chapter, QStringView chars);
