// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class BrowserView;
struct BrowserContent;

// The embedded web browser, at its rectangle in the window.
//
// Its engine is large: it holds more memory than the rest of the program several times over,
// in the program and in helper processes of its own, and linked into the program it would also
// make start-up slower. So the engine lives in a module of its own, carried inside the program,
// which the first navigation loads; the engine's work ends with the control, its processes with
// the program.
//
// The page is given as its bytes, and the files beside it through a reader of the owner's: the
// engine is served them from memory under the program's own scheme (pageUrl), and opens no
// file, follows no link on disk, itself.
//
// Links: a file beside the page (a name the reader gives) opens in place; an
// http, https or mailto link the user follows goes to openOutside() and the view stays where it
// is; a link of the scheme the owner routes goes to the owner's handler, from the event loop, and
// the view stays where it is; anything else is refused without a word. A page fetches nothing
// but itself and the files beside it.
//
// The engine runs in its sandbox, except when the program runs as root, where the sandbox
// cannot work and the engine would not start at all.
class Browser : public QWidget {
    Q_OBJECT
public:
    explicit Browser(QWidget *parent);
    ~Browser() override;

    // The bytes of a file beside the page, by its name; throws Error when there is none to
    // give.
    using SiblingReader = std::function<QByteArray(const QString &name)>;

    // Asks the browser to show the HTML page of that file name, whose bytes are given; the page
    // loads on its own, later, and the files beside it come from siblings (none without it).
    // Throws when the engine cannot be started.
    void navigate(const QString &name, const QByteArray &page, SiblingReader siblings = {});
    // The address a page or a file beside it is shown under.
    static QUrl pageUrl(const QString &name);

    // The links of that scheme the user follows go to handler.
    void routeScheme(const QString &scheme, std::function<void(const QUrl &)> handler) {
        m_routedScheme = scheme;
        m_route = std::move(handler);
    }

    bool started() const { return m_view != nullptr; }
    // The address the view shows or is loading; empty before the first navigation.
    QUrl url() const;
    // The text of the page as the engine shows it, handed to fn later; nothing before the
    // engine has started.
    void readText(std::function<void(const QString &)> fn) const;

    // The program's one road to the desktop's handler for an outside address (the default web
    // browser, the mail program); when the desktop has none, a message box says so. The handler
    // can be replaced (tests); the previous one is returned, and an empty one restores the
    // desktop's.
    using OutsideHandler = std::function<void(const QUrl &)>;
    static void openOutside(const QUrl &url);
    static OutsideHandler setOutsideHandler(OutsideHandler handler);

private:
    // Throws when the engine cannot be started.
    void start();
    // The file name of an address of the page or beside it, or an empty string.
    QString localName(const QUrl &url) const;
    bool mayNavigate(const QUrl &url, bool clicked) const;
    std::optional<BrowserContent> content(const QUrl &url) const;

    std::unique_ptr<BrowserView> m_view;
    QString m_pageName; // of the page navigated to
    QByteArray m_page;
    SiblingReader m_siblings;
    QString m_routedScheme;
    std::function<void(const QUrl &)> m_route;
};
