// SPDX-License-Identifier: MIT
#include "browser.h"

#include "browserview.h"
#include "enginelimits.h"
#include "messages.h"
#include "base/error.h"
#include "base/writeall.h"
#include "guard.h"

#include <QCoreApplication>
#include <QDesktopServices>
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
// the sandboxed one. Of the engine's own log, fatal errors alone reach stderr. The pages are
// given to screen readers (the engine keeps them out of the accessibility tree on Linux unless
// told): their headings, paragraphs and links, not an empty document.
void prepareEngine() {
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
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
    checkEngineLimits();
    findHelper();
    prepareEngine();
    const BrowserViewFactory create = viewFactory();
    m_view.reset(
        create(this, {[this](const QUrl &url, bool clicked) { return mayNavigate(url, clicked); },
                      [this](const QUrl &url) { return !localName(url).isEmpty(); },
                      [this](const QUrl &url) { return content(url); }}));
    layout()->addWidget(m_view->widget());
    // The keyboard reaches the page through the browser.
    setFocusProxy(m_view->widget());
    setFocusPolicy(Qt::StrongFocus);
}

void Browser::navigate(const QString &name, const QByteArray &page, SiblingReader siblings) {
    start();
    m_pageName = name;
    m_page = page;
    m_siblings = std::move(siblings);
    m_view->load(pageUrl(name));
}

QUrl Browser::pageUrl(const QString &name) {
    QUrl url;
    url.setScheme(QLatin1String(browserPageScheme));
    url.setHost(QLatin1String(browserPageHost));
    url.setPath(QLatin1Char('/') + name);
    return url;
}

QUrl Browser::url() const {
    return m_view ? m_view->url() : QUrl();
}

void Browser::readText(std::function<void(const QString &)> fn) const {
    if (m_view)
        m_view->readText(std::move(fn));
}

// One name right under the page's host, and nothing more of an address: no user, port or query.
QString Browser::localName(const QUrl &url) const {
    if (m_pageName.isEmpty() || url.scheme() != QLatin1String(browserPageScheme) ||
        url.host() != QLatin1String(browserPageHost) || !url.userInfo().isEmpty() ||
        url.port() != -1 || url.hasQuery())
        return {};
    const QString path = url.path(QUrl::FullyDecoded);
    const QString name = path.mid(1);
    if (!path.startsWith(QLatin1Char('/')) || name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    return name;
}

// The page from the bytes given; a file beside it from the reader, which refuses what is no
// plain file of the page's directory. A page shows pages and pictures; anything else would be a
// download, which the view refuses.
std::optional<BrowserContent> Browser::content(const QUrl &url) const {
    const QString name = localName(url);
    if (name.isEmpty())
        return std::nullopt;
    const QString suffix = QFileInfo(name).suffix().toLower();
    const QByteArray type = suffix == QLatin1String("htm") || suffix == QLatin1String("html")
                                ? "text/html"
                            : suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")
                                ? "image/jpeg"
                                : "application/octet-stream";
    if (name == m_pageName)
        return BrowserContent{type, m_page};
    if (!m_siblings)
        return std::nullopt;
    try {
        return BrowserContent{type, m_siblings(name)};
    } catch (const Error &) {
        return std::nullopt;
    }
}

bool Browser::mayNavigate(const QUrl &url, bool clicked) const {
    if (!localName(url).isEmpty())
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

// Without a handler on the desktop (no xdg-open, no browser) the user is told so, once for each
// link followed; the box waits for the loop, as the engine may be asking from inside its own
// navigation.
void Browser::openOutside(const QUrl &url) {
    if (const OutsideHandler &handler = outsideHandler())
        handler(url);
    else if (!QDesktopServices::openUrl(url))
        QTimer::singleShot(
            0, qApp, [] { showMessage(QString::fromUtf8("لا يوجد برنامج لفتح هذا الرابط")); });
}

Browser::OutsideHandler Browser::setOutsideHandler(OutsideHandler handler) {
    return std::exchange(outsideHandler(), std::move(handler));
}
