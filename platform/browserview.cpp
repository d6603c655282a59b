// The browser engine's module: loaded by the program once its first picture is on screen.

#include "browserview.h"

#include <QLoggingCategory>
#include <QUrl>
#include <QWebEngineView>

extern "C" Q_DECL_EXPORT QWidget *qavelundCreateBrowserView(QWidget *parent) {
    // The engine reports its start-up settings at length otherwise.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    auto *view = new QWebEngineView(parent);
    view->setUrl(QUrl(QStringLiteral("about:blank")));
    return view;
}
