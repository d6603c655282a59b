// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// What the browser engine's module asks of its owner; the policy lives with the owner.
struct BrowserViewHooks {
    // Whether the view may go to url. clicked: the user followed a link of the page in its main
    // frame; the owner may then send the address elsewhere itself.
    std::function<bool(const QUrl &url, bool clicked)> navigation;
    // Whether a page may fetch url: itself, a picture, a style sheet, a frame.
    std::function<bool(const QUrl &url)> resource;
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
