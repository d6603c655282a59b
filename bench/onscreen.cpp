// SPDX-License-Identifier: MIT
// What the user waits for in the reader and the search window, read from the screen, each to
// the screen's first change and to its settling: the first chapter opened after the start
// (cold) and a later one, from the click on its row to its text painted; the largest chapter
// into the reading window, from F11 to the screen painted; the memory of the process tree
// with that chapter open; and a whole-book search of the most frequent word, from Enter to its
// rows painted. The reader's figures stand beside the same steps in the bare reader
// (barereader.cpp: a plain list and text view at the reader's rectangles, the same documents
// read by the same loading function, F11 putting the text view into a window of the reading
// window's place and size), from the same runs, and their ratio to it.

#include "bench.h"
#include "screen.h"
#include "support/inflate.h"
#include "support/player.h"
#include "support/processes.h"

#include "content/blobnames.h"
#include "content/package.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <X11/keysym.h>

using namespace screen;

namespace {

// The screen under the window's control.
QImage grabControl(const layout::Window &window, const char *control) {
    return grab(window, player::rect(window, control).translated(-player::origin(window)));
}

QImage grabWindow(const layout::Window &window) {
    return grab(window, QRect(QPoint(0, 0), window.shownSize));
}

// The milliseconds from the click on the list's row to the chapter's text changing on screen,
// and to its settling.
Change openRow(const layout::Window &window, int row) {
    const QImage before = grabControl(window, "RichEdit1");
    player::moveTo(player::row(window, "ListBox1", row));
    QElapsedTimer clock;
    clock.start();
    player::click();
    const Change change =
        waitForSettled([&] { return grabControl(window, "RichEdit1"); }, before, clock, 20000);
    if (change.firstMs < 0)
        fail("the chapter did not show");
    return change;
}

// A key pressed: the milliseconds to the screen's first change and its settling.
Change keyOnScreen(unsigned long keysym, const char *unchanged) {
    const QImage before = grabScreen();
    QElapsedTimer clock;
    clock.start();
    player::key(keysym);
    const Change change = waitForSettled(grabScreen, before, clock, 20000);
    if (change.firstMs < 0)
        fail(unchanged);
    return change;
}

// The milliseconds from Enter in the search window's box to the list's rows changing.
Change searchFrequentWord() {
    player::clickOn(layout::search, "Edit1");
    player::type("td"); // في, typed through the program's Arabic layout as a Latin keyboard does
    QThread::msleep(200);
    const QImage before = grabControl(layout::search, "ListBox1");
    QElapsedTimer clock;
    clock.start();
    player::key(XK_Return);
    const Change change = waitForSettled([] { return grabControl(layout::search, "ListBox1"); },
                                         before, clock, 30000);
    if (change.firstMs < 0)
        fail("the search listed no hit");
    return change;
}

// The bare reader's arguments, written into dir: the table of contents as the book carries it,
// then every chapter inflated, in order; and the largest chapter's number.
QStringList bareReaderFiles(const QString &dir, int &largest) {
    const auto write = [&dir](const QString &name, QByteArrayView bytes) {
        QFile file(dir + u'/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), bytes.size()) != bytes.size())
            fail("the bare reader's files cannot be written");
        return file.fileName();
    };
    QStringList files{write(QStringLiteral("toc.txt"),
                            lookupBlob(blob::contentsKind, blob::contentsName))};
    qsizetype largestSize = 0;
    for (int n = 1;; ++n) {
        QByteArray chapter;
        try {
            chapter = inflateWhole(lookupBlob(blob::chapterKind, blob::chapterName(n)));
        } catch (const std::exception &) {
            break; // past the last chapter
        }
        if (chapter.size() > largestSize) {
            largestSize = chapter.size();
            largest = n;
        }
        files << write(QStringLiteral("chapter%1.rtf").arg(n), chapter);
    }
    return files;
}

struct ReaderRun {
    Change first, later, view;
    double rssMb = -1, pssMb = -1;
};

// The same steps in either reader once it is on the screen: a chapter, another, the largest
// (its memory read once it stands), into the reading window and back.
ReaderRun readerSteps(const layout::Window &window, qint64 pid, int largestRow) {
    ReaderRun run;
    QThread::msleep(300);
    run.first = openRow(window, 3);
    QThread::msleep(300);
    run.later = openRow(window, 6);
    QThread::msleep(300);
    openRow(window, largestRow);
    run.rssMb = support::treeResidentMb(pid);
    run.pssMb = support::treeProportionalMb(pid);
    run.view = keyOnScreen(XK_F11, "the reading view did not show");
    QThread::msleep(300);
    keyOnScreen(XK_Escape, "the reading view did not go"); // back to the reader
    return run;
}

void reportBeside(const char *name, const char *floorName, const char *ratioName,
                  const std::vector<double> &ours, const std::vector<double> &floor) {
    report(name, median(ours));
    report(floorName, median(floor));
    report(ratioName, median(ours) / median(floor));
}

} // namespace

void benchOnScreen(const QString &path, const Probe &menu, int runs) {
    const Probe reader = probe(layout::book, {20, 20});
    const Probe search = probe(layout::search, {600, 230});
    QTemporaryDir bareDir;
    int largest = 1;
    const QStringList bareFiles = bareReaderFiles(bareDir.path(), largest);
    std::vector<double> firstMs, firstSettledMs, laterMs, laterSettledMs, viewMs, viewSettledMs,
        rssMb, pssMb, searchMs, searchSettledMs;
    std::vector<double> bareFirstMs, bareLaterMs, bareViewMs, bareRssMb, barePssMb;
    for (int i = 0; i < runs; ++i) {
        ReaderRun ours;
        {
            Program program(path);
            awaitMenu(menu);
            player::clickOn(layout::mainMenu, "Label4");
            expect(reader, "the reader did not show");
            ours = readerSteps(layout::book, program.pid(), largest - 1);
            player::clickOn(layout::book, "Label1"); // back to the menu
            expect(menu, "the reader did not close");
            player::clickOn(layout::mainMenu, "Label5");
            expect(search, "the search window did not show");
            QThread::msleep(300);
            const Change searched = searchFrequentWord();
            searchMs.push_back(searched.firstMs);
            searchSettledMs.push_back(searched.settledMs);
            // The program goes with `program`: SIGTERM ends it as its own exit does.
        }
        firstMs.push_back(ours.first.firstMs);
        firstSettledMs.push_back(ours.first.settledMs);
        laterMs.push_back(ours.later.firstMs);
        laterSettledMs.push_back(ours.later.settledMs);
        viewMs.push_back(ours.view.firstMs);
        viewSettledMs.push_back(ours.view.settledMs);
        rssMb.push_back(ours.rssMb);
        pssMb.push_back(ours.pssMb);

        const QImage empty = grabWindow(layout::book);
        QElapsedTimer clock;
        clock.start();
        Program bare(QStringLiteral(BARE_READER), bareFiles);
        if (waitForSettled([] { return grabWindow(layout::book); }, empty, clock, 20000).firstMs <
            0)
            fail("the bare reader did not show");
        const ReaderRun floor = readerSteps(layout::book, bare.pid(), largest - 1);
        bareFirstMs.push_back(floor.first.settledMs);
        bareLaterMs.push_back(floor.later.settledMs);
        bareViewMs.push_back(floor.view.settledMs);
        bareRssMb.push_back(floor.rssMb);
        barePssMb.push_back(floor.pssMb);
    }
    report("open.first_onscreen_ms", median(firstMs));
    reportBeside("open.first_settled_ms", "open.first_settled_floor_ms", "open.first_settled_ratio",
                 firstSettledMs, bareFirstMs);
    report("open.onscreen_ms", median(laterMs));
    reportBeside("open.settled_ms", "open.settled_floor_ms", "open.settled_ratio", laterSettledMs,
                 bareLaterMs);
    report("reader.window_open_first_ms", median(viewMs));
    reportBeside("reader.window_open_ms", "reader.window_open_floor_ms", "reader.window_open_ratio",
                 viewSettledMs, bareViewMs);
    reportBeside("reader.chapter_rss_mb", "reader.chapter_rss_floor_mb", "reader.chapter_rss_ratio",
                 rssMb, bareRssMb);
    reportBeside("reader.chapter_pss_mb", "reader.chapter_pss_floor_mb", "reader.chapter_pss_ratio",
                 pssMb, barePssMb);
    report("search.onscreen_ms", median(searchMs));
    report("search.settled_ms", median(searchSettledMs));
}
