#include "browser.h"

#include "browserview.h"
#include "content/error.h"
#include "content/writeall.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QUrl>
#include <QVBoxLayout>
#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

// Qt's own setter of the context that every OpenGL context of the program shares with; Qt makes
// it at start-up only when asked before the application object exists, and we want it later.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

// The module's bytes, carried in the program's read-only data.
extern "C" const char qavelund_browser_module[];
extern "C" const char qavelund_browser_module_end[];

namespace {

// Puts the carried module in an anonymous memory file and returns a path the loader can open;
// nothing is written to disk.
QString moduleFile() {
    const int fd = ::memfd_create("qavelund-browser", MFD_CLOEXEC);
    if (fd < 0)
        throw Error(QStringLiteral("Cannot create the browser: %1").arg(qt_error_string(errno)));
    if (!writeAll(fd, qavelund_browser_module,
                  qavelund_browser_module_end - qavelund_browser_module)) {
        const QString reason = qt_error_string(errno);
        ::close(fd);
        throw Error(QStringLiteral("Cannot create the browser: %1").arg(reason));
    }
    // Kept open: the loader maps the module from it for as long as the program runs.
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

void shareOpenGLContexts() {
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

Browser::Browser(QWidget *parent, const QRect &rect) : QWidget(parent) {
    setGeometry(rect);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
}

void Browser::start() {
    if (m_view)
        return;
    // Read by the engine as it starts.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    else
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    shareOpenGLContexts();
    QLibrary module(moduleFile());
    const auto create =
        reinterpret_cast<BrowserViewFactory>(module.resolve(browserViewFactoryName));
    if (!create)
        throw Error(QStringLiteral("Cannot create the browser: %1").arg(module.errorString()));
    m_view = create(this);
    layout()->addWidget(m_view);
}

void Browser::navigate(const QString &file) {
    start();
    m_view->setProperty("url", QUrl::fromLocalFile(file));
}
