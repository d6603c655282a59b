// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

// Laying out a run of text with no break point in it costs the square of its length: one word
// of a million letters took half a minute, deaf to everything. As a document is loaded, a run
// of unbrokenRunLimit characters without a space is therefore given a break point, a zero-width
// space (loadedBreak), which shows nothing; the find passes over it and the copy drops it.
inline constexpr qsizetype unbrokenRunLimit = 10000;
inline constexpr char16_t loadedBreak = 0x200B;

// Whether `c` lets a line break there: a space of any kind, or the break itself.
bool isBreakPoint(QChar c);

// `text` with a break point put in wherever the run without one, counted on from `unbroken`
// characters before it, would grow past the limit, never between a letter and its marks or
// inside a surrogate pair; `unbroken` is left counting the run `text` ends with.
QString breakUnbrokenRuns(QStringView text, qsizetype &unbroken);

// The longest run without a break point in `text`.
qsizetype longestUnbrokenRun(QStringView text);
