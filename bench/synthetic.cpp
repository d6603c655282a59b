// SPDX-License-Identifier: MIT
// The whole-book search on a synthetic book: this program is built around a book of CHAPTERS
// chapters made from the program's own, and prints search.syntheticCHAPTERS_ms.

#include "bench.h"
#include "searchrun.h"

#include "platform/fonts.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerBookFonts();
    const ProgramWindows program;
    int rows = 0;
    const SearchTimes times = wholeBookSearches(frequentBookWord(), SEARCH_RUNS, rows);
    std::printf("search.synthetic%d_ms %.3f\n", CHAPTERS, times.firstMs);
    std::printf("search.synthetic%d_repeat_ms %.3f\n", CHAPTERS, times.repeatMs);
    std::printf("search.synthetic%d_rows %d\n", CHAPTERS, rows);
    return 0;
}
