// SPDX-License-Identifier: MIT
#pragma once

// What the search says of its hits: the sentence around a hit and the count of a run.

#include <QString>

// The sentence around a hit, cut into the text before the hit, the hit and the text after it.
struct HitExcerpt {
    QString before;
    QString hit;
    QString after;
};

// The sentence of `text` that holds the hit at start … start + length: from the end of the
// sentence before it (a full stop, a question or exclamation mark, a paragraph break) to its
// own end, at most `reach` characters on either side of the hit, cut at a space and marked "…".
HitExcerpt hitExcerpt(const QString &text, int start, int length, int reach);

// The excerpt as rich text, one right-to-left paragraph: the hit in bold, the rest as it reads.
QString excerptHtml(const HitExcerpt &excerpt);

// How many hits a run found and in how many chapters, the counted words agreeing with their
// numbers: "نتيجة واحدة في فصل واحد", "نتيجتان في فصلين", "5 نتائج في 3 فصول",
// "888 نتيجة في 12 فصلًا".
QString hitCountText(int hits, int chapters);

// A number with the noun it counts: one and two said by the noun alone, 3 to 10 with the plural,
// 11 and above with the accusative singular, the rest with the singular.
QString counted(int n, const QString &one, const QString &two, const QString &singular,
                const QString &plural, const QString &accusative);
