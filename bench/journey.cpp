// SPDX-License-Identifier: MIT
// The whole journey as a user makes it: from starting the executable, with the splash skipped
// by a click, through the menu's search button, a whole-book search typed and run, to the reader
// on screen with the first hit selected. Driven through the real event loop from outside.

#include "bench.h"
#include "screen.h"
#include "support/player.h"
#include "support/processes.h"

#include <QThread>

#include <X11/keysym.h>

using namespace screen;

namespace {

constexpr QPoint readerProbeAt{20, 20};

// Whether text is drawn in the first row of the search window's result list.
bool firstRowShows() {
    const QRect list = layout::searchControls[1].rect;
    const QImage row =
        grab(layout::search, QRect(list.topLeft() + QPoint(20, 2), QSize(list.width() - 40, 12)));
    for (int y = 0; y < row.height(); ++y) {
        for (int x = 0; x < row.width(); ++x) {
            if (qGray(row.pixel(x, y)) < 110)
                return true;
        }
    }
    return false;
}

bool waitForFirstRow(const QElapsedTimer &clock, qint64 limitMs) {
    while (clock.elapsed() < limitMs) {
        if (firstRowShows())
            return true;
        QThread::usleep(500);
    }
    return false;
}

// One journey: the milliseconds from the start to the reader showing the first hit. The
// reader's picture is probed where the search window does not cover it.
double journey(const QString &path, const Probe &splash, const Probe &menu, const Probe &search,
               const Probe &reader) {
    QElapsedTimer clock;
    clock.start();
    Program program(path);
    if (waitFor(splash, clock, 20000) < 0)
        fail("the splash did not show");
    player::moveTo(splash.screen);
    player::click();
    if (waitFor(menu, clock, 20000) < 0)
        fail("the main menu did not show");
    player::clickOn(layout::mainMenu, "Label5");
    if (waitFor(search, clock, 20000) < 0)
        fail("the search window did not show");
    player::clickOn(layout::search, "Edit1");
    // المطر, typed through the program's Arabic layout as a Latin keyboard types it.
    player::type("hgl'v");
    player::key(XK_Return);
    if (!waitForFirstRow(clock, 30000))
        fail("the search listed no hit");
    const QRect list = player::rect(layout::search, "ListBox1");
    player::moveTo(list.topLeft() + QPoint(list.width() / 2, 7)); // the first row
    player::doubleClick();
    // The reader opened from a hit stands beside the search where the screen has room: its
    // probe is looked for where the reader's window is, at each look.
    const double ms = waitFor(
        [&] { return showing({player::origin(layout::book) + readerProbeAt, reader.colour}); },
        clock, 30000);
    if (ms < 0)
        fail("the reader did not show the hit");
    // Out the way a user leaves: the reader, the search window, the menu, the splash.
    for (const QPoint at :
         {player::centre(layout::book, "Label1"), player::centre(layout::search, "Label1"),
          player::centre(layout::mainMenu, "Label11"), splash.screen}) {
        QThread::msleep(300);
        player::moveTo(at);
        player::click();
    }
    program.finish();
    return ms;
}

} // namespace

void benchJourney(const QString &path, const Probe &splash, const Probe &menu, int runs) {
    const Probe search = probe(layout::search, {600, 230});
    const Probe reader = probe(layout::book, readerProbeAt);
    std::vector<double> journeyMs;
    for (int i = 0; i < runs; ++i)
        journeyMs.push_back(journey(path, splash, menu, search, reader));
    report("journey.ms", median(journeyMs));
}
