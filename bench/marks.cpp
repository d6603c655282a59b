// SPDX-License-Identifier: MIT
// The reader's marks found again: 100 highlights spread over the book's largest chapter, after
// the author inserted a paragraph at its start (every mark moved), and in the same text.

#include "bench.h"

#include "base/error.h"
#include "windows/markanchors.h"
#include "windows/marksexport.h"

void benchMarks() {
    QString text;
    int largest = 0;
    for (int n = 1;; ++n) {
        QString chapter;
        try {
            chapter = chapterTextOf(n);
        } catch (const Error &) {
            break; // no chapter n: the book's end
        }
        if (chapter.size() > text.size()) {
            text = chapter;
            largest = n;
        }
    }
    constexpr int count = 100;
    constexpr int length = 24;
    QList<Mark> made;
    for (int i = 0; i < count; ++i)
        made.append(highlightOf(text, largest, int(text.size() * i / count), length, 0));
    const QString remade =
        QStringLiteral("فقرة أضافها المؤلف في أول الفصل في طبعته الجديدة.") +
        QChar(QChar::ParagraphSeparator) + text;

    QList<Mark> marks;
    const auto fresh = [&] { marks = made; };
    report("marks.anchor_ms", medianMs(31, fresh, [&] { anchorMarks(marks, largest, remade); }));
    report("marks.anchor_found", double(std::count_if(marks.begin(), marks.end(),
                                                      [](const Mark &m) { return !m.orphaned; })));
    report("marks.anchor_unmoved_ms", medianMs(31, fresh, [&] { anchorMarks(marks, largest, text); }));
}
