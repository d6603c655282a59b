// SPDX-License-Identifier: MIT
// Qavelund: the command line, the book's title, its six windows and the message loop that runs
// them.

#include "commandline.h"
#include "platform/application.h"
#include "platform/fonts.h"
#include "platform/scalefit.h"
#include "platform/signals.h"
#include "platform/translations.h"
#include "windows/layout.h"
#include "windows/windowset.h"

int main(int argc, char *argv[]) {
    const CommandLine commandLine(argc, argv);
    if (const std::optional<int> code = commandLine.answered())
        return *code;
    static constexpr char title[] = "Qavelund";
    // Nothing of the program draws with OpenGL, the info pages' browser included: without it no
    // GPU driver is loaded at all.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    // Borderless windows are placed and kept on top by the program itself, which X11 allows:
    // on a Wayland desktop with XWayland the program goes through it; on Wayland alone the
    // compositor places the windows. The largest windows, the reader and the info page, are
    // whole on the screen at the scale the program runs at.
    const std::unique_ptr<QApplication> qt =
        openDisplayFitting(argc, argv, title, layout::book.shownSize);
    registerBookFonts();
    installArabicTranslations();

    Application app;
    app.setTitle(QString::fromLatin1(title));
    const TerminationSignals endOnSignals(app);
    const ReaderStart start =
        commandLine.isSet("fresh") ? ReaderStart::Fresh : ReaderStart::LastPlace;
    return app.exec([start](Application &a) { createWindows(a, start); });
}
