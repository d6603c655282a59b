// SPDX-License-Identifier: MIT
#include "unbrokenruns.h"

#include <algorithm>

// Splits overlong runs of text that may arrive in pieces: the counter passed by reference carries
// the length of the unfinished run from one call to the next, so a run spanning several pieces is
// counted whole.
bool isBreakPoint(QChar c) {
    return c.isSpace() || c == QChar(loadedBreak);
}

QString breakUnbrokenRuns(QStringView text, qsizetype &unbroken) {
    if (unbroken + text.size() <= unbrokenRunLimit) { // the common case: nothing to put in
        qsizetype last = text.size();
        while (last > 0 && !isBreakPoint(text[last - 1]))
            --last;
        unbroken = last > 0 ? text.size() - last : unbroken + text.size();
        return text.toString();
    }
    QString out;
    out.reserve(text.size() + text.size() / unbrokenRunLimit + 1);
    for (const QChar c : text) {
        if (isBreakPoint(c)) {
            unbroken = 0;
        } else if (unbroken >= unbrokenRunLimit && !c.isMark() && !c.isLowSurrogate()) {
            // The break goes before c, which becomes the first character of the new run.
            out += QChar(loadedBreak);
            unbroken = 1;
        } else {
            ++unbroken;
        }
        // A mark or low surrogate met at the limit is still written unbroken, so a run may
        // slightly exceed it.
        out += c;
    }
    return out;
}

qsizetype longestUnbrokenRun(QStringView text) {
    qsizetype longest = 0, run = 0;
    for (const QChar c : text) {
        run = isBreakPoint(c) ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}
