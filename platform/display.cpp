// SPDX-License-Identifier: MIT
#include "display.h"

#include "base/writeall.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

[[noreturn]] void noDisplay(const char *title, const QByteArray &problem) {
    std::fprintf(stderr, "%s: %s\n", title, problem.constData());
    std::fflush(stderr);
    std::_Exit(1);
}

// What went wrong should the chosen platform fail to start, in the user's terms.
QByteArray problemWith(const QByteArray &platform) {
    if (platform.startsWith("xcb")) {
        const QByteArray display = qgetenv("DISPLAY");
        if (display.isEmpty())
            return "cannot open an X display: DISPLAY is not set";
        return "cannot connect to the X display \"" + display +
               "\": no X server answers there, or it refuses this user";
    }
    if (platform.startsWith("wayland"))
        return "cannot connect to the Wayland display \"" + qgetenv("WAYLAND_DISPLAY") + "\"";
    return "cannot start the display platform \"" + platform + "\"";
}

// While the application object is made, whatever Qt and the display libraries write to stderr
// goes into a memory file. Should Qt's display plugin fail (its fatal message), the process ends
// with our one line instead of their words and Qt's abort; otherwise the file's contents go
// out to stderr as they would have.
struct Opening {
    const char *title;
    QByteArray problem;
    int stderrCopy;
    QtMessageHandler previous;
};
Opening *opening = nullptr;

void endOnFatal(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type != QtFatalMsg) {
        opening->previous(type, context, text);
        return;
    }
    ::dup2(opening->stderrCopy, STDERR_FILENO);
    noDisplay(opening->title, opening->problem);
}

} // namespace

std::unique_ptr<QApplication> openDisplay(int &argc, char **argv, const char *title) {
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty()) {
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            platform = "xcb";
        else if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            platform = "wayland";
        else
            noDisplay(title, "no display to show the book on: neither DISPLAY nor "
                             "WAYLAND_DISPLAY is set");
        qputenv("QT_QPA_PLATFORM", platform);
    }
    const int held = ::memfd_create("qavelund-start", MFD_CLOEXEC);
    Opening state{title, problemWith(platform), ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0), {}};
    if (held >= 0 && state.stderrCopy >= 0)
        ::dup2(held, STDERR_FILENO);
    opening = &state;
    state.previous = qInstallMessageHandler(endOnFatal); // Qt's default handler, or another
    auto qt = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(state.previous);
    opening = nullptr;
    if (held >= 0 && state.stderrCopy >= 0) {
        ::dup2(state.stderrCopy, STDERR_FILENO);
        char buffer[4096];
        ssize_t n;
        for (off_t at = 0; (n = ::pread(held, buffer, sizeof buffer, at)) > 0; at += n)
            writeAll(STDERR_FILENO, buffer, n);
    }
    ::close(held);
    ::close(state.stderrCopy);
    return qt;
}
