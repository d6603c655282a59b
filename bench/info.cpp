// SPDX-License-Identifier: MIT
// The information pages as the user meets them: the time from the click on a menu hot-spot
// until the page stands painted on the screen, for the first opening of a run (the browser
// engine's start included) and for the later ones, and the memory of the program's process tree
// with a page open.

#include "bench.h"
#include "screen.h"
#include "support/player.h"
#include "support/processes.h"

#include <QThread>

using namespace screen;

namespace {

const QRect browserRect = layout::htmlControls[0].rect; // in the window

// Clicks the hot-spot and waits until the browser's rectangle on the screen has stood still for
// a while; returns the milliseconds from the click to its last change.
double openPage(const char *hotSpotName) {
    player::moveTo(player::centre(layout::mainMenu, hotSpotName));
    QImage last = grab(layout::html, browserRect);
    QElapsedTimer clock;
    clock.start();
    player::click();
    double changedAt = -1;
    while (clock.elapsed() < 30000 && (changedAt < 0 || clock.elapsed() - changedAt < 2000)) {
        const QImage now = grab(layout::html, browserRect);
        if (now != last) {
            changedAt = double(clock.nsecsElapsed()) / 1e6;
            last = now;
        }
        QThread::usleep(500);
    }
    if (changedAt < 0)
        fail("the page did not show");
    return changedAt;
}

void closePage(const Probe &menu) {
    player::clickOn(layout::html, "Label1");
    QElapsedTimer clock;
    clock.start();
    if (waitFor(menu, clock, 10000) < 0)
        fail("the viewer did not close");
}

} // namespace

void benchInfo(const QString &path, const Probe &menu, int runs) {
    std::vector<double> firstMs, laterMs, rssMb, pssMb;
    for (int i = 0; i < runs; ++i) {
        Program program(path);
        awaitMenu(menu);
        firstMs.push_back(openPage("Label6"));
        rssMb.push_back(support::treeResidentMb(program.pid()));
        pssMb.push_back(support::treeProportionalMb(program.pid()));
        closePage(menu);
        for (const char *later : {"Label7", "Label8"}) {
            laterMs.push_back(openPage(later));
            closePage(menu);
        }
        player::clickOn(layout::mainMenu, "Label9");
        program.finish();
    }
    report("info.first_open_ms", median(firstMs));
    report("info.open_ms", median(laterMs));
    report("info.rss_mb", median(rssMb));
    report("info.pss_mb", median(pssMb));
}
