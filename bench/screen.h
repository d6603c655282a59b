#pragma once

// Helpers of the benchmarks that start the real program and read it from the screen: where a
// window's picture lands, polling the screen for it, clicking as a user does, and the memory of
// a process with all its descendants.

#include "windows/layout.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace screen {

// Where a window's top-left corner lands once the window is centred on the primary screen.
QPoint origin(QSize window);

// A point of a window's picture, and where it lands on the screen.
struct Probe {
    QPoint screen;
    QRgb colour;
};
Probe probe(const layout::Window &window, QPoint at);
bool showing(const Probe &p);
// Waits until the probe shows, for at most limitMs; returns the clock's milliseconds or -1.
double waitFor(const Probe &p, const QElapsedTimer &clock, qint64 limitMs);

// The screen under a rectangle of a window, centred.
QImage grab(const layout::Window &window, QRect rect);
// The centre of a hot-spot, or of a working control, of a window, centred, on the screen.
QPoint hotSpot(const layout::Window &window, const char *name);
QPoint control(const layout::Window &window, const char *name);

// The user's mouse (the left button) and keys; `type` takes characters an unshifted key of the
// keyboard types, `key` an X keysym.
void moveTo(QPoint at);
void click();
void doubleClick();
void key(unsigned long keysym);
void type(const char *latin);

// The resident memory of a process and all its descendants, in MB; -1 when it has ended.
double treeResidentMb(qint64 pid);

[[noreturn]] void fail(const char *what);

// The real program, started with a scratch directory of its own.
class Program {
public:
    explicit Program(const QString &path);
    ~Program();
    qint64 pid() const { return m_process.processId(); }
    // Waits for it to end; fails unless it ended with exit code 0.
    void finish();

private:
    QTemporaryDir m_runtime;
    QProcess m_process;
};

} // namespace screen

// The information pages' figures (info.cpp), from runs starts of the program.
void benchInfo(const QString &path, const screen::Probe &menu, int runs);
// The whole journey to a search hit (journey.cpp), from runs starts of the program.
void benchJourney(const QString &path, const screen::Probe &splash, const screen::Probe &menu,
                  int runs);
