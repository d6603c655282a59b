// SPDX-License-Identifier: MIT
// Qavelund: the command line, the book's title, its six windows and the message loop that runs
// them.

#include "base/error.h"
#include "base/leftthreads.h"
#include "bookcheck.h"
#include "commandline.h"
#include "content/staging.h"
#include "platform/application.h"
#include "platform/fonts.h"
#include "platform/scalefit.h"
#include "platform/signals.h"
#include "platform/translations.h"
#include "reader/bookidentity.h"
#include "reader/readerstore.h"
#include "windows/layout.h"
#include "windows/marksexport.h"
#include "windows/windowset.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {

// --export-marks FILE: the book's marks written out, without a display or a window; the
// chapters' documents are read and never laid out, so Qt's core alone serves.
int exportMarksAndEnd(int argc, char *argv[], const QString &file, const char *title) {
    const QCoreApplication qt(argc, argv);
    try {
        exportMarks(ReaderStore::open(ownBookIdentity()).marks(), file);
    } catch (const Error &e) {
        std::fprintf(stderr, "%s: %s\n", title, e.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    const CommandLine commandLine(argc, argv);
    if (const std::optional<int> code = commandLine.answered())
        return *code;
    static constexpr char title[] = "Qavelund";
    // The book is read from the program's own file and checked whole before anything is shown
    // or staged: a damaged or incomplete appended book ends the program here.
    try {
        checkOwnBook();
    } catch (const Error &e) {
        std::fprintf(stderr, "%s: %s\n", title, e.what());
        return 1;
    }
    if (commandLine.isSet("export-marks"))
        return exportMarksAndEnd(argc, argv, commandLine.value("export-marks"), title);
    // Nothing of the program draws with OpenGL, the info pages' browser included: without it no
    // GPU driver is loaded at all.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    // Borderless windows are placed and kept on top by the program itself, which X11 allows:
    // on a Wayland desktop with XWayland the program goes through it; on Wayland alone the
    // compositor places the windows. The largest windows, the reader and the info page, are
    // whole on the screen at the scale the program runs at.
    const std::unique_ptr<QApplication> qt =
        openDisplayFitting(argc, argv, title, layout::book.shownSize);
    Application app;
    app.setTitle(ownBookIdentity().applicationTitle());
    const TerminationSignals endOnSignals(app);
    const ReaderStart start =
        commandLine.isSet("fresh") ? ReaderStart::Fresh : ReaderStart::LastPlace;
    // The splash is only a picture: it is on the screen before the faces, the translations and
    // the other windows, which the splash needs none of, are set up.
    const int code = app.exec([](Application &a) { createSplash(a); },
                              [start](Application &a) {
                                  registerBookFonts();
                                  installArabicTranslations();
                                  createAfterSplash(a, start);
                              });
    // Read aloud's thread closes its connection once the reader has gone, at once unless the
    // service does not answer.
    if (leftThreadsEnd(std::chrono::milliseconds(100)))
        return code;
    // A thread still waits in a library for a service (read aloud's list of voices, a speech
    // service or a spooler that does not answer): the windows are gone and their files with
    // them; the process ends here, the scratch directory let go as the end does, without the
    // libraries' teardown that thread is still inside.
    releaseScratchDirectory();
    // Not every stream: the speech library reads its connection through one, held locked.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}
