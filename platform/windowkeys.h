// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <functional>

class HotSpot;
class QWidget;

// A window's own keys: Escape presses a hot-spot of the window, when it has one for it, unless
// `escapeTaken` (when given) says the window used this Escape for something of its own; where
// the window asks for it, the arrow keys move the focus: Down and Left (the next button of a
// window read from the right) call `arrows` with true, Up and Right with false. An arrow that
// the focused control takes for itself (a list's, say) stays the control's. The window owns it.
class WindowKeys : public QObject {
public:
    WindowKeys(QWidget *window, HotSpot *escape, std::function<void(bool next)> arrows,
               std::function<bool()> escapeTaken = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(bool next)> m_arrows;
};
