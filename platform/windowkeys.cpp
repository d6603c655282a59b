// SPDX-License-Identifier: MIT
#include "windowkeys.h"

#include "guard.h"
#include "hotspot.h"

#include <QKeyEvent>
#include <QShortcut>

WindowKeys::WindowKeys(QWidget *window, HotSpot *escape, std::function<void(bool next)> arrows,
                       std::function<bool()> escapeTaken)
    : QObject(window), m_arrows(std::move(arrows)) {
    if (escape) {
        connectGuarded(new QShortcut(QKeySequence(Qt::Key_Escape), window), &QShortcut::activated,
                       escape, [escape, taken = std::move(escapeTaken)] {
                           if (!taken || !taken())
                               escape->click();
                       });
    }
    if (m_arrows)
        window->installEventFilter(this);
}

// The window sees a key when no control has the focus, or when the focused one left it to its
// parents.
bool WindowKeys::eventFilter(QObject *, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<const QKeyEvent *>(event)->key()) {
    case Qt::Key_Down:
    case Qt::Key_Left:
        m_arrows(true);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Right:
        m_arrows(false);
        return true;
    default:
        return false;
    }
}
