// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

// The scheme of the program's own that the view's pages and the files beside them are served
// under, from memory: qavelund-page://book/<file name>. The engine opens no file itself.
inline constexpr char browserPageScheme[] = "qavelund-page";
inline constexpr char browserPageHost[] = "book";

// What the view serves for an address of that scheme.
struct BrowserContent {
    QByteArray mimeType;
    QByteArray bytes;
};

// What the browser engine's module asks of its owner; the policy lives with the owner.
struct BrowserViewHooks {
    // Whether the view may go to url. clicked: the user followed a link of the page in its main
    // frame; the owner may then send the address elsewhere itself.
    std::function<bool(const QUrl &url, bool clicked)> navigation;
    // Whether a page may fetch url: itself, a picture, a style sheet, a frame.
    std::function<bool(const QUrl &url)> resource;
    // The content of url, an address of the page scheme; nothing when there is none to give,
    // which the engine takes as not found.
    std::function<std::optional<BrowserContent>(const QUrl &url)> content;
};

// The engine's view, made by the module. Deleting it deletes the widget and ends the engine's
// work for it.
class BrowserView {
public:
    virtual ~BrowserView() = default;
    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    // The page's text as the engine shows it, handed to fn later.
    virtual void readText(std::function<void(const QString &)> fn) = 0;
};

// The module exports one function: it makes the view as a child of parent, with nothing loaded.
using BrowserViewFactory = BrowserView *(*)(QWidget *parent, BrowserViewHooks hooks);
inline constexpr char browserViewFactoryName[] = "qavelundCreateBrowserView";
