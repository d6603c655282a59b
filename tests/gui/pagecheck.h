// SPDX-License-Identifier: MIT
#pragma once

// Paging a rich-text control, checked against the lines as Qt's own layout lays them out: after
// every step no line is cut at the top of the view. Helpers for the control's suite and the
// reader's.

#include "richtext/control/richedit.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace pagecheck {

struct Line {
    int start;
    qreal top;
    qreal bottom;
};

inline QList<Line> lines(const RichEdit &edit) {
    QList<Line> all;
    const QTextDocument &document = *edit.document();
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const qreal top = document.documentLayout()->blockBoundingRect(b).top();
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            const QTextLine line = b.layout()->lineAt(i);
            all.push_back(
                {b.position() + line.textStart(), top + line.y(), top + line.y() + line.height()});
        }
    }
    return all;
}

inline int viewTop(const RichEdit &edit) {
    return edit.verticalScrollBar()->value();
}

inline int viewBottom(const RichEdit &edit) {
    return viewTop(edit) + edit.viewport()->height();
}

// The first line that reaches below y, -1 for none.
inline int firstBelow(const QList<Line> &all, qreal y) {
    for (int i = 0; i < all.size(); ++i) {
        if (all[i].bottom > y)
            return int(i);
    }
    return -1;
}

// No line stands across the top of the view (the scroll rounds to whole pixels: one is allowed).
inline bool topLineWhole(const RichEdit &edit) {
    const int top = viewTop(edit);
    for (const Line &line : lines(edit)) {
        if (line.top < top - 1 && line.bottom > top)
            return false;
    }
    return true;
}

// One PageDown key: the first line not wholly in view becomes the top line, whole; at the end,
// when the last line is in view already, nothing moves. Returns whether the view moved.
inline bool pageDown(RichEdit &edit) {
    const QList<Line> all = lines(edit);
    const int fold = firstBelow(all, viewBottom(edit));
    const int before = viewTop(edit);
    QTest::keyClick(&edit, Qt::Key_PageDown);
    if (fold == -1) {
        [&] { QCOMPARE(viewTop(edit), before); }();
        return false;
    }
    [&] {
        QVERIFY(topLineWhole(edit));
        QCOMPARE(firstBelow(all, viewTop(edit)), fold);
        QVERIFY(viewTop(edit) > before);
    }();
    return true;
}

// One PageUp key: the line before the top line is wholly in view and no line is cut at the top.
// Returns whether the view moved.
inline bool pageUp(RichEdit &edit) {
    const QList<Line> all = lines(edit);
    const int topLine = firstBelow(all, viewTop(edit));
    const int before = viewTop(edit);
    QTest::keyClick(&edit, Qt::Key_PageUp);
    if (before == 0) {
        [&] { QCOMPARE(viewTop(edit), 0); }();
        return false;
    }
    [&] {
        QVERIFY(topLineWhole(edit));
        QVERIFY(viewTop(edit) < before);
        if (topLine > 0)
            QVERIFY(all[topLine - 1].bottom <= viewBottom(edit));
    }();
    return true;
}

// Pages down to the end and back up to the beginning, every step checked; returns the steps down.
inline int walk(RichEdit &edit, int atMost) {
    int steps = 0;
    while (steps < atMost && pageDown(edit) && !QTest::currentTestFailed())
        ++steps;
    if (QTest::currentTestFailed())
        return steps;
    const QList<Line> all = lines(edit);
    [&] { QVERIFY(!all.isEmpty() && all.last().bottom <= viewBottom(edit)); }();
    for (int up = 0; up <= steps && !QTest::currentTestFailed(); ++up) {
        if (!pageUp(edit))
            break;
    }
    [&] { QCOMPARE(viewTop(edit), 0); }();
    return steps;
}

} // namespace pagecheck
