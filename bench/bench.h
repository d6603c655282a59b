#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

// The median wall time of repeated runs, in milliseconds.
inline double medianMs(int runs, const std::function<void()> &work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline void report(const char *name, double value) {
    std::printf("%s %.3f\n", name, value);
}

class QTemporaryDir;
class RichEdit;

// Every chapter of the book, inflated by chapter staging into a file of its own in dir.
QStringList inflatedChapters(const QTemporaryDir &dir);

void benchStaging();
void benchRichText();
void benchPrint();
// Walks the find through the chapter the control holds.
void benchFind(const RichEdit &chapter);
