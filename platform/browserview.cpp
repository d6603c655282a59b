// SPDX-License-Identifier: MIT
// The browser engine's module, loaded by the program the first time a page is to be shown. The
// view is locked down for the program's own pages: no scripts, nothing fetched from outside, no
// pop-up windows, downloads or permission prompts, and a profile that lives in memory only. Its
// pages come from memory, through the program's own scheme, which the owner serves. Its
// context menu is the program's own, in Arabic.

#include "browserview.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QBuffer>
#include <QMenu>
#include <utility>

namespace {

// The page scheme, made known to the engine before anything of the engine is made: the engine
// takes no new scheme once its context exists. Addresses carry a host, so a page's relative
// references resolve beside it; the scheme counts as secure, as a local file would.
void registerPageScheme() {
    static bool registered = false;
    if (std::exchange(registered, true))
        return;
    QWebEngineUrlScheme scheme(browserPageScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// Serves the page scheme from what the owner gives; a request for anything else, or for
// anything but reading, is refused.
class PageScheme : public QWebEngineUrlSchemeHandler {
public:
    explicit PageScheme(const BrowserViewHooks &hooks) : m_hooks(hooks) {}
    void requestStarted(QWebEngineUrlRequestJob *job) override {
        if (job->requestMethod() != "GET") {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const std::optional<BrowserContent> content = m_hooks.content(job->requestUrl());
        if (!content) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The engine reads the buffer on a thread of its own until the job is gone; the job
        // owns it.
        auto *buffer = new QBuffer(job);
        buffer->setData(content->bytes);
        buffer->open(QIODevice::ReadOnly);
        job->reply(content->mimeType, buffer);
    }

private:
    const BrowserViewHooks &m_hooks;
};

class Interceptor : public QWebEngineUrlRequestInterceptor {
public:
    explicit Interceptor(const BrowserViewHooks &hooks) : m_hooks(hooks) {}
    void interceptRequest(QWebEngineUrlRequestInfo &info) override {
        info.block(!m_hooks.resource(info.requestUrl()));
    }

private:
    const BrowserViewHooks &m_hooks;
};

class Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile *profile, const BrowserViewHooks &hooks, QObject *parent)
        : QWebEnginePage(profile, parent), m_hooks(hooks) {
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl &origin, Feature feature) {
                    setFeaturePermission(origin, feature, PermissionDeniedByUser);
                });
        connect(this, &QWebEnginePage::fullScreenRequested, this,
                [](QWebEngineFullScreenRequest request) { request.reject(); });
        connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
                [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
        connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
                [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool mainFrame) override {
        return m_hooks.navigation(url, mainFrame && type == NavigationTypeLinkClicked);
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    QStringList chooseFiles(FileSelectionMode, const QStringList &, const QStringList &) override {
        return {};
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                  const QString &) override {}

private:
    const BrowserViewHooks &m_hooks;
};

void lockDown(QWebEngineSettings *s) {
    using S = QWebEngineSettings;
    for (S::WebAttribute off :
         {S::JavascriptEnabled, S::JavascriptCanOpenWindows, S::JavascriptCanAccessClipboard,
          S::JavascriptCanPaste, S::LocalStorageEnabled, S::HyperlinkAuditingEnabled,
          S::LocalContentCanAccessRemoteUrls, S::PluginsEnabled, S::PdfViewerEnabled,
          S::AutoLoadIconsForPage, S::TouchIconsEnabled, S::NavigateOnDropEnabled, S::WebGLEnabled,
          S::Accelerated2dCanvasEnabled, S::ScreenCaptureEnabled, S::DnsPrefetchEnabled,
          S::AllowGeolocationOnInsecureOrigins, S::AllowWindowActivationFromJavaScript,
          S::FullScreenSupportEnabled})
        s->setAttribute(off, false);
    s->setAttribute(S::ErrorPageEnabled, true);
}

class View final : public BrowserView {
public:
    View(QWidget *parent, BrowserViewHooks hooks)
        : m_hooks(std::move(hooks)), m_interceptor(m_hooks), m_scheme(m_hooks),
          // The view comes first: making it readies the engine for the program's windows, and
          // a profile made before that would find the engine unready.
          m_view(new QWebEngineView(parent)), m_profile(new QWebEngineProfile),
          m_page(new Page(m_profile.get(), m_hooks, m_view)) {
        // Without a storage name the profile is off the record: it lives in memory only.
        m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        m_profile->setSpellCheckEnabled(false);
        m_profile->setUrlRequestInterceptor(&m_interceptor);
        m_profile->installUrlSchemeHandler(browserPageScheme, &m_scheme);
        lockDown(m_profile->settings());
        QObject::connect(m_profile.get(), &QWebEngineProfile::downloadRequested,
                         [](QWebEngineDownloadRequest *download) { download->cancel(); });
        m_view->setPage(m_page);
        m_view->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(m_view, &QWidget::customContextMenuRequested, m_view,
                         [this](QPoint at) { showContextMenu(at); });
    }
    // The view, and its page with it, go before their profile, as the engine requires.
    ~View() override { delete m_view; }

    QWidget *widget() override { return m_view; }
    void load(const QUrl &url) override { m_page->load(url); }
    QUrl url() const override { return m_page->url(); }
    void readText(std::function<void(const QString &)> fn) override {
        m_page->toPlainText(std::move(fn));
    }

private:
    // The program's own menu in place of the engine's: only what works on a page of the book,
    // copy while some text is selected and select all.
    void showContextMenu(QPoint at) {
        auto *menu = new QMenu(m_view);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setLayoutDirection(Qt::RightToLeft);
        if (m_page->hasSelection())
            menu->addAction(QStringLiteral("نسخ"),
                            [page = m_page] { page->triggerAction(QWebEnginePage::Copy); });
        menu->addAction(QStringLiteral("تحديد الكل"),
                        [page = m_page] { page->triggerAction(QWebEnginePage::SelectAll); });
        menu->popup(m_view->mapToGlobal(at));
    }

    BrowserViewHooks m_hooks;
    Interceptor m_interceptor;
    PageScheme m_scheme;
    QWebEngineView *m_view;
    std::unique_ptr<QWebEngineProfile> m_profile;
    Page *m_page; // the view's child
};

} // namespace

extern "C" Q_DECL_EXPORT BrowserView *qavelundCreateBrowserView(QWidget *parent,
                                                                BrowserViewHooks hooks) {
    registerPageScheme();
    return new View(parent, std::move(hooks));
}
