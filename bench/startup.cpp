// SPDX-License-Identifier: MIT
// The program's start as the user sees it, read from the screen: the time from starting the
// executable until the splash picture's pixels are on the screen (its first pixel, and the whole
// picture settled), and the memory of the
// program's whole process tree once the main menu is up (resident, and proportional: PSS counts
// a page shared by several processes once in all). Beside each, the floor: the same figures for
// a bare Qt window showing the same picture; and the splash time of the program qavelund-make
// made from this book, whose appended book is mapped and checked at start. Then the information pages' figures (info.cpp), the
// reader's and the search's on screen (onscreen.cpp) and the whole journey to a search hit
// (journey.cpp). Each figure is the median of five starts. Run it on an X display, e.g. under
// xvfb-run; an argument names another build of the program to measure instead of this build's
// (to set two builds side by side).

#include "bench.h"
#include "screen.h"
#include "support/player.h"
#include "support/processes.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

using namespace screen;

namespace {

struct Run {
    double splashMs = -1;
    double settledMs = -1; // the splash's rectangle still for a while
    double rssMb = -1;
    double pssMb = -1;
};

void readMemory(Run &run, qint64 pid) {
    run.rssMb = support::treeResidentMb(pid);
    run.pssMb = support::treeProportionalMb(pid);
}

// Empties the page cache, so that the next start reads from the disk what no running process
// keeps mapped (the system's Qt libraries stay in memory while another program uses them).
// Only root may; false otherwise.
bool dropPageCache() {
    ::sync();
    QFile control(QStringLiteral("/proc/sys/vm/drop_caches"));
    return control.open(QIODevice::WriteOnly) && control.write("3\n") == 2;
}

// One start of a program, cold with the page cache dropped first; with menu set, also waits for the main menu, reads the memory and
// leaves through the menu's close hot-spot.
Run start(const QString &path, const Probe &splash, const Probe *menu, bool cold = false) {
    const auto look = [] { return grab(layout::splash, QRect({0, 0}, layout::splash.shownSize)); };
    const QImage empty = look();
    if (cold)
        dropPageCache();
    QElapsedTimer clock;
    clock.start();
    Program program(path);
    Run run;
    run.splashMs = waitFor(splash, clock, 20000);
    if (run.splashMs < 0)
        fail("the splash did not show");
    // The splash's picture whole, the splash's rectangle still since its last change.
    run.settledMs = waitForSettled(look, empty, clock, 20000).settledMs;
    if (!menu) {
        readMemory(run, program.pid());
        return run;
    }
    if (waitFor(*menu, clock, 30000) < 0)
        fail("the main menu did not show");
    readMemory(run, program.pid());
    player::clickOn(layout::mainMenu, "Label9");
    program.finish();
    return run;
}

// The figures in turn, each the median of five starts.
void measure(const QString &program) {
    const Probe splash = probe(layout::splash, {275, 157});
    const Probe menu = probe(layout::mainMenu, {560, 80}); // inside the first menu button
    if (showing(splash) || showing(menu))
        fail("the screen already shows the pictures");

    const int runs = 5;
    std::vector<double> splashMs, madeMs, floorMs, rssMb, floorMb, pssMb, pssFloorMb, settledMs,
        settledFloorMs;
    for (int i = 0; i < runs; ++i) {
        const Run r = start(program, splash, &menu);
        splashMs.push_back(r.splashMs);
        settledMs.push_back(r.settledMs);
        rssMb.push_back(r.rssMb);
        madeMs.push_back(start(QStringLiteral(MADE_PROGRAM), splash, &menu).splashMs);
        pssMb.push_back(r.pssMb);
        const Run bare = start(QStringLiteral(BARE_WINDOW), splash, nullptr);
        floorMs.push_back(bare.splashMs);
        settledFloorMs.push_back(bare.settledMs);
        floorMb.push_back(bare.rssMb);
        pssFloorMb.push_back(bare.pssMb);
    }
    // Each figure beside its floor from the same runs, and how many times the floor it is.
    report("startup.splash_ms", median(splashMs));
    report("startup.made_splash_ms", median(madeMs)); // this book appended by qavelund-make
    report("startup.splash_floor_ms", median(floorMs));
    report("startup.splash_ratio", median(splashMs) / median(floorMs));
    report("startup.made_splash_ratio", median(madeMs) / median(floorMs));
    report("startup.splash_settled_ms", median(settledMs));
    report("startup.splash_settled_floor_ms", median(settledFloorMs));
    report("startup.splash_settled_ratio", median(settledMs) / median(settledFloorMs));
    report("startup.rss_mb", median(rssMb));
    report("startup.rss_floor_mb", median(floorMb));
    report("startup.rss_ratio", median(rssMb) / median(floorMb));
    report("startup.pss_mb", median(pssMb));
    report("startup.pss_floor_mb", median(pssFloorMb));
    report("startup.pss_ratio", median(pssMb) / median(pssFloorMb));
    // The same cold, interleaved.
    if (!dropPageCache()) {
        std::fprintf(stderr, "qavelund-startup-bench: the cold start figures need root\n");
    } else {
        std::vector<double> coldMs, coldFloorMs, coldSettledMs, coldSettledFloorMs;
        for (int i = 0; i < runs; ++i) {
            const Run r = start(program, splash, &menu, true);
            coldMs.push_back(r.splashMs);
            coldSettledMs.push_back(r.settledMs);
            const Run bare = start(QStringLiteral(BARE_WINDOW), splash, nullptr, true);
            coldFloorMs.push_back(bare.splashMs);
            coldSettledFloorMs.push_back(bare.settledMs);
        }
        report("startup.cold_splash_ms", median(coldMs));
        report("startup.cold_splash_floor_ms", median(coldFloorMs));
        report("startup.cold_splash_ratio", median(coldMs) / median(coldFloorMs));
        report("startup.cold_splash_settled_ms", median(coldSettledMs));
        report("startup.cold_splash_settled_floor_ms", median(coldSettledFloorMs));
        report("startup.cold_splash_settled_ratio",
               median(coldSettledMs) / median(coldSettledFloorMs));
    }
    benchInfo(program, menu, runs);
    benchOnScreen(program, menu, runs);
    benchJourney(program, splash, menu, runs);
}

} // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    try {
        const QStringList args = app.arguments();
        measure(args.size() > 1 ? args[1] : QStringLiteral(QAVELUND_PROGRAM));
    } catch (const std::runtime_error &e) { // from the player
        fail(e.what());
    }
    return 0;
}
