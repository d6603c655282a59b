// SPDX-License-Identifier: MIT
#include "keypreview.h"

#include "guard.h"
#include "hotspot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

KeyPreview::KeyPreview(QWidget *window, Handler handler)
    : m_window(window), m_handler(std::move(handler)) {
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    // A key goes first to the focused control of the active window, or to the window when no
    // control has the focus; the deliveries to its parents that follow are the same key.
    QWidget *first = QApplication::focusWidget();
    if (!first || first->window() != m_window)
        first = m_window;
    if (watched != first)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    // A hot-spot with the focus takes Enter and Space to press itself.
    if (qobject_cast<const HotSpot *>(first) && HotSpot::presses(key))
        return false;
    QTimer::singleShot(0, m_window, [this, key] { guarded([this, key] { m_handler(key); }); });
    return false;
}

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
