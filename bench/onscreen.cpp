// SPDX-License-Identifier: MIT
// What the user waits for in the reader and the search window, read from the screen: the first
// chapter opened after the start (cold) and a later one, from the click on its row to its text
// painted; and a whole-book search of the most frequent word, from Enter to its rows painted.

#include "bench.h"
#include "screen.h"
#include "support/player.h"

#include <QThread>

#include <X11/keysym.h>

using namespace screen;

namespace {

// The screen under the window's control.
QImage grabControl(const layout::Window &window, const char *control) {
    return grab(window, player::rect(window, control).translated(-player::origin(window)));
}

// Waits until the screen under the window's control no longer shows `before`; returns the
// clock's milliseconds, or -1 after limitMs.
double waitForChange(const layout::Window &window, const char *control, const QImage &before,
                     const QElapsedTimer &clock, qint64 limitMs) {
    while (clock.elapsed() < limitMs) {
        if (grabControl(window, control) != before)
            return double(clock.nsecsElapsed()) / 1e6;
        QThread::usleep(300);
    }
    return -1;
}

// The milliseconds from the click on the list's row to the chapter's text changing on screen.
double openRow(int row) {
    const QImage before = grabControl(layout::book, "RichEdit1");
    player::moveTo(player::row(layout::book, "ListBox1", row));
    QElapsedTimer clock;
    clock.start();
    player::click();
    const double ms = waitForChange(layout::book, "RichEdit1", before, clock, 20000);
    if (ms < 0)
        fail("the chapter did not show");
    return ms;
}

// The milliseconds from Enter in the search window's box to the list's rows changing.
double searchFrequentWord() {
    player::clickOn(layout::search, "Edit1");
    player::type("td"); // في, typed through the program's Arabic layout as a Latin keyboard does
    QThread::msleep(200);
    const QImage before = grabControl(layout::search, "ListBox1");
    QElapsedTimer clock;
    clock.start();
    player::key(XK_Return);
    const double ms = waitForChange(layout::search, "ListBox1", before, clock, 30000);
    if (ms < 0)
        fail("the search listed no hit");
    return ms;
}

} // namespace

void benchOnScreen(const QString &path, const Probe &menu, int runs) {
    const Probe reader = probe(layout::book, {20, 20});
    const Probe search = probe(layout::search, {600, 230});
    std::vector<double> firstMs, laterMs, searchMs;
    for (int i = 0; i < runs; ++i) {
        Program program(path);
        awaitMenu(menu);
        player::clickOn(layout::mainMenu, "Label4");
        expect(reader, "the reader did not show");
        QThread::msleep(300);
        firstMs.push_back(openRow(3));
        QThread::msleep(300);
        laterMs.push_back(openRow(6));
        QThread::msleep(300);
        player::clickOn(layout::book, "Label1"); // back to the menu
        expect(menu, "the reader did not close");
        player::clickOn(layout::mainMenu, "Label5");
        expect(search, "the search window did not show");
        QThread::msleep(300);
        searchMs.push_back(searchFrequentWord());
        // The program goes with `program`: SIGTERM ends it as its own exit does.
    }
    report("open.first_onscreen_ms", median(firstMs));
    report("open.onscreen_ms", median(laterMs));
    report("search.onscreen_ms", median(searchMs));
}
