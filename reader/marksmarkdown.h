// SPDX-License-Identifier: MIT
#pragma once

#include "marks.h"

#include <QList>
#include <QString>
#include <QStringList>

// The heading the marks not found in the book's text stand under.
inline constexpr char16_t orphanedMarksHeading[] = u"علامات لم توجد في هذه الطبعة";

// A book's marks as Markdown: the book's title, then for each chapter that holds marks, in
// reading order, its title (entry n - 1 of `chapterTitles` for chapter n) as a heading, and
// its marks in the order of the text: a highlight as a quote of its words with its note under
// it, a bookmark as a list line with its first words. The marks not found (orphaned, or of a
// chapter the book no longer has) follow under their own heading, by chapter as well. The
// book's words are escaped, so Markdown reads them as they are.
QString marksMarkdown(const QString &title, const QStringList &chapterTitles,
                      const QList<Mark> &marks);
