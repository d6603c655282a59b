#include "browser.h"

#include "browserview.h"
#include "content/error.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>
#include <QUrl>
#include <QVBoxLayout>
#include <unistd.h>

// Qt's own setter of the context that every OpenGL context of the program shares with; Qt makes
// it at start-up only when asked before the application object exists, and we want it later.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

// The module lies beside the program; a program built in the source tree's build directory (a
// test) finds it where it was built.
QString modulePath() {
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QStringLiteral(BROWSER_MODULE_NAME);
    return QFileInfo::exists(beside) ? beside : QStringLiteral(BROWSER_MODULE_BUILT);
}

void shareOpenGLContexts() {
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

Browser::Browser(QWidget *parent, const QRect &rect) : QWidget(parent), m_module(modulePath()) {
    if (!QFileInfo::exists(m_module))
        throw Error(QStringLiteral("Cannot create the browser: %1 is missing").arg(m_module));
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
    QLibrary module(m_module);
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
