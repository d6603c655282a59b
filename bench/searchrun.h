// SPDX-License-Identifier: MIT
#pragma once

#include "platform/application.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// The program's six windows around the book this program links, created as at start-up, with
// a scratch directory of their own; the search window is up, as the menu leaves it.
class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();

private:
    QTemporaryDir m_runtime;
    std::unique_ptr<Application> m_app;
};

// The times of `runs` whole-book searches for `word`, one after the other: the first, and the
// median of those after it (0 when there are none).
struct SearchTimes {
    double firstMs = 0;
    double repeatMs = 0;
};

// Whole-book searches for `word`, each from the search button's click until the last row is
// listed; `rows` is set to the number of rows listed. A search that finds nothing ends at its
// message, which is answered at once, as soon as it shows.
SearchTimes wholeBookSearches(const QString &word, int runs, int &rows);

// A word of two letters or more that the book holds hundreds of times.
QString frequentBookWord();
