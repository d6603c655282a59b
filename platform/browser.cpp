#include "browser.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <unistd.h>

Browser::Browser(QWidget *parent, const QRect &rect) : QWidget(parent) {
    setGeometry(rect);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
}

void Browser::start() {
    if (m_view)
        return;
    // Read by the engine when its first view is made.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    else
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    m_view = new QWebEngineView(this);
    layout()->addWidget(m_view);
    m_view->setUrl(QUrl(QStringLiteral("about:blank")));
}

void Browser::navigate(const QString &file) {
    start();
    m_view->load(QUrl::fromLocalFile(file));
}
