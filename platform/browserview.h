#pragma once

class QWidget;

// The browser engine's module exports one function: it makes the engine's view as a child of
// parent, showing an empty page.
using BrowserViewFactory = QWidget *(*)(QWidget *parent);
inline constexpr char browserViewFactoryName[] = "qavelundCreateBrowserView";
