// SPDX-License-Identifier: MIT
#include "browser.h"

#include "browserview.h"
#include "base/error.h"
#include "base/writeall.h"
#include "guard.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTimer>
#include <QVBoxLayout>
#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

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

// The module, loaded once for the whole run.
BrowserViewFactory viewFactory() {
    static BrowserViewFactory factory = nullptr;
    if (factory)
        return factory;
    QLibrary module(moduleFile());
    factory = reinterpret_cast<BrowserViewFactory>(module.resolve(browserViewFactoryName));
    if (!factory)
        throw Error(QStringLiteral("Cannot create the browser: %1").arg(module.errorString()));
    return factory;
}

QLoggingCategory::CategoryFilter previousFilter = nullptr;

// The engine's context reports its start-up settings at length, and working them out on a
// program without OpenGL would even crash it: only its critical messages pass.
void filterCategories(QLoggingCategory *category) {
    if (previousFilter)
        previousFilter(category);
    if (qstrcmp(category->categoryName(), "qt.webenginecontext") == 0) {
        category->setEnabled(QtDebugMsg, false);
        category->setEnabled(QtInfoMsg, false);
        category->setEnabled(QtWarningMsg, false);
    }
}

// What the engine says on every start of this program, by its choices rather than by any
// fault: it draws without OpenGL, and as root it runs without its sandbox.
bool expected(const QString &message) {
    static const QStringList lines{
        QStringLiteral("Qt WebEngine seems to be initialized from a plugin."),
        QStringLiteral("Sandboxing disabled by user."),
        QStringLiteral("No suitable graphics backend found")};
    for (const QString &line : lines) {
        if (message.startsWith(line))
            return true;
    }
    return false;
}

QtMessageHandler previousHandler = nullptr;

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtFatalMsg || type == QtCriticalMsg || !expected(message))
        previousHandler(type, context, message);
}

// Read by the engine as it starts. The pages are still text and pictures: they are drawn
// without the GPU, which keeps the engine's memory and its start short and leaves nothing to
// complain about where there is no GPU. Where the sandbox is off anyway, the engine starts its
// page processes directly instead of through a waiting helper process; otherwise it keeps only
// the sandboxed one. Of the engine's own log, fatal errors alone reach stderr.
void prepareEngine() {
    qputenv("QT_QUICK_BACKEND", "software");
    QByteArray flags = "--disable-gpu --log-level=3";
    if (::geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        flags += " --no-zygote";
    } else {
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        flags += " --no-unsandboxed-zygote";
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    // Some of it is said as soon as the module is loaded.
    if (!previousFilter)
        previousFilter = QLoggingCategory::installFilter(filterCategories);
    if (!previousHandler)
        previousHandler = qInstallMessageHandler(handleMessage);
}

// The engine ends the whole program when its helper program is missing: look for it first,
// where the engine looks.
void findHelper() {
    const QString name = QStringLiteral("QtWebEngineProcess");
    QStringList places;
    if (const QString set = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH"); !set.isEmpty())
        places << set;
    else
        places << QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QLatin1Char('/') + name
               << QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    for (const QString &place : places) {
        if (QFileInfo(place).isExecutable())
            return;
    }
    throw Error(QStringLiteral("Cannot create the browser: %1 not found at %2")
                    .arg(name, places.join(QStringLiteral(", "))));
}

Browser::OutsideHandler &outsideHandler() {
    static Browser::OutsideHandler handler;
    return handler;
}

} // namespace

Browser::Browser(QWidget *parent) : QWidget(parent) {
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
}

Browser::~Browser() = default;

void Browser::start() {
    if (m_view)
        return;
    findHelper();
    prepareEngine();
    const BrowserViewFactory create = viewFactory();
    m_view.reset(
        create(this, {[this](const QUrl &url, bool clicked) { return mayNavigate(url, clicked); },
                      [this](const QUrl &url) { return local(url); }}));
    layout()->addWidget(m_view->widget());
    // The keyboard reaches the page through the browser.
    setFocusProxy(m_view->widget());
    setFocusPolicy(Qt::StrongFocus);
}

void Browser::navigate(const QString &file) {
    start();
    const QFileInfo page(file);
    m_directory = page.absolutePath();
    m_view->load(QUrl::fromLocalFile(page.absoluteFilePath()));
}

QUrl Browser::url() const {
    return m_view ? m_view->url() : QUrl();
}

void Browser::readText(std::function<void(const QString &)> fn) const {
    if (m_view)
        m_view->readText(std::move(fn));
}

bool Browser::local(const QUrl &url) const {
    if (!url.isLocalFile() || m_directory.isEmpty())
        return false;
    const QString path = QDir::cleanPath(url.toLocalFile());
    return path.startsWith(m_directory + QLatin1Char('/'));
}

bool Browser::mayNavigate(const QUrl &url, bool clicked) const {
    if (local(url))
        return true;
    static const QStringList outside{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("mailto")};
    if (clicked && outside.contains(url.scheme()))
        openOutside(url);
    // The engine asks from inside its own work: the handler may open a window modally.
    if (clicked && m_route && url.scheme() == m_routedScheme)
        QTimer::singleShot(0, this, [this, url] { guarded([this, &url] { m_route(url); }); });
    return false;
}

void Browser::openOutside(const QUrl &url) {
    if (const OutsideHandler &handler = outsideHandler())
        handler(url);
    else
        QDesktopServices::openUrl(url);
}

Browser::OutsideHandler Browser::setOutsideHandler(OutsideHandler handler) {
    return std::exchange(outsideHandler(), std::move(handler));
}
