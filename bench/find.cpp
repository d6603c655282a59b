// SPDX-License-Identifier: MIT
// The reader's find walked through a chapter: from the start, each find beginning where the
// match before it ended, until no match is left.

#include "bench.h"

#include "richtext/control/richedit.h"

#include <QHash>

namespace {

// The chapter's most frequent word of two letters or more, its diacritics left out.
QString frequentWord(const QString &text) {
    QHash<QString, int> counts;
    QString word;
    for (const QChar c : text + QLatin1Char(' ')) {
        if (c.isLetter()) {
            word += c;
        } else if (!c.isMark()) {
            if (word.size() >= 2)
                ++counts[word];
            word.clear();
        }
    }
    QString frequent;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(frequent))
            frequent = it.key();
    }
    return frequent;
}

} // namespace

void benchFind(const RichEdit &chapter) {
    const QString word = frequentWord(chapter.toPlainText());
    const int total = chapter.TextLength();
    int hits = 0;
    report("find.walk_ms", medianMs(31, [&] {
               hits = 0;
               int start = 0;
               for (FindResult hit = chapter.FindText(word, 0, total); hit.start != -1;
                    hit = chapter.FindText(word, start, total - start)) {
                   ++hits;
                   start = hit.start + hit.length;
               }
           }));
    report("find.walk_hits", hits);
}
