// SPDX-License-Identifier: MIT
#pragma once

// Helpers of the benchmarks that start the real program and read it from the screen: polling
// the screen for a window's picture, and the program started with a scratch directory of its
// own. The user's mouse and keys are the player's (support/player.h).

#include "support/scratch.h"
#include "windows/layout.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <functional>

namespace screen {

// A point of a window's picture, and where it lands on the screen.
struct Probe {
    QPoint screen;
    QRgb colour;
};
Probe probe(const layout::Window &window, QPoint at);
bool showing(const Probe &p);
// Waits until the probe shows, for at most limitMs; returns the clock's milliseconds or -1.
double waitFor(const Probe &p, const QElapsedTimer &clock, qint64 limitMs);
// The same for any look at the screen.
double waitFor(const std::function<bool()> &shows, const QElapsedTimer &clock, qint64 limitMs);
// Waits up to 30 s for the probe to show; fails with `failure` if it does not.
void expect(const Probe &p, const char *failure);
// After a start: waits for the main menu, then for the splash to go below it.
void awaitMenu(const Probe &menu);

// The screen under a rectangle of a window, centred.
QImage grab(const layout::Window &window, QRect rect);
// The whole screen.
QImage grabScreen();

// When a look at the screen first differed from `before`, and when it last changed before it
// stood still for quietMs: what the user waits for is the screen settled, not its first change.
// Both are the clock's milliseconds, -1 when nothing changed within limitMs.
struct Change {
    double firstMs = -1;
    double settledMs = -1;
};
inline constexpr int quietMs = 300;
Change waitForSettled(const std::function<QImage()> &look, const QImage &before,
                      const QElapsedTimer &clock, qint64 limitMs, int quiet = quietMs);
[[noreturn]] void fail(const char *what);

// The real program, started with a scratch directory of its own.
class Program {
public:
    explicit Program(const QString &path, const QStringList &arguments = {});
    ~Program();
    qint64 pid() const { return m_process.processId(); }
    // Waits for it to end; fails unless it ended with exit code 0.
    void finish();

private:
    support::Scratch m_runtime{support::Scratch::childProcess};
    QProcess m_process;
};

} // namespace screen

// The information pages' figures (info.cpp), from runs starts of the program.
void benchInfo(const QString &path, const screen::Probe &menu, int runs);
// The reader's and the search's figures on screen (onscreen.cpp), from runs starts of the program.
void benchOnScreen(const QString &path, const screen::Probe &menu, int runs);
// The whole journey to a search hit (journey.cpp), from runs starts of the program.
void benchJourney(const QString &path, const screen::Probe &splash, const screen::Probe &menu,
                  int runs);
