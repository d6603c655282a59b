// Qavelund: the book's title, its six windows and the message loop that runs them.

#include "platform/application.h"
#include "platform/fonts.h"
#include "windows/windowset.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    // Borderless windows are placed and kept on top by the program itself, which needs X11;
    // under Wayland the program goes through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Nothing of the program draws with OpenGL, the info pages' browser included: without it no
    // GPU driver is loaded at all.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication qt(argc, argv);
    registerBookFonts();

    Application app;
    app.setTitle(QStringLiteral("Qavelund"));
    return app.exec(createWindows);
}
