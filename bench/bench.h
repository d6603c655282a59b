// SPDX-License-Identifier: MIT
#pragma once

#include "content/staging.h"
#include "support/scratch.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

// A scratch directory of the benchmark's own for as long as it lives, ready for staging.
class BenchScratch {
public:
    BenchScratch() { ensureScratchDirectory(); }

private:
    support::Scratch m_runtime;
};

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median wall time of repeated runs, in milliseconds; `prepare`, when given, runs untimed
// before each run.
inline double medianMs(int runs, const std::function<void()> &prepare,
                       const std::function<void()> &work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    return median(times);
}

inline double medianMs(int runs, const std::function<void()> &work) {
    return medianMs(runs, {}, work);
}

inline void report(const char *name, double value) {
    std::printf("%s %.3f\n", name, value);
}

class RichEdit;


void benchStaging();
void benchRichText();
// Walks the find through the chapter the control holds.
void benchFind(const RichEdit &chapter);
void benchPrint();
void benchWindows();
// Needs speech-dispatcher and PulseAudio; without them, says so and gives no figure.
void benchSpeech();
// One fresh process's first F5, pressed `pauseMs` after the reader shows: prints the time to
// the voice's first sign of speaking, in milliseconds (-1 when it did not speak).
void speechFirstWordInFreshProcess(int pauseMs);
// Run by benchWindows with the reader up, on chapter n.
void benchReadingView(int chapter);
// qavelund-make on a book of three chapters and on this book.
void benchMake();
// The marks found again in the largest chapter.
void benchMarks();
