// SPDX-License-Identifier: MIT
#include "windowdrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <utility>

// Follows the mouse on both the window and its handle through one filter: a left press sets the
// grip, moves shift the window, the release clears it.
WindowDrag::WindowDrag(QWidget *window, QWidget *handle) : QObject(window), m_window(window) {
    window->installEventFilter(this);
    handle->installEventFilter(this);
}

bool WindowDrag::eventFilter(QObject *, QEvent *event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint pointer = mouse->globalPosition().toPoint();
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() == Qt::LeftButton) {
            // With the pointer at (500, 300) and the window at (400, 250) the grip is (100, 50); a
            // move to (520, 310) then puts the window at (420, 260).
            m_grip = pointer - m_window->pos();
            m_moved = false;
        }
        return false;
    }
    if (!m_grip)
        return false;
    if (type == QEvent::MouseMove) {
        // The left button is up though no release came here, so the drag ends rather than follow a
        // free pointer.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            m_grip.reset();
            return false;
        }
        if (pointer - *m_grip != m_window->pos()) {
            m_window->move(pointer - *m_grip);
            m_moved = true;
        }
        return false;
    }
    if (mouse->button() != Qt::LeftButton)
        return false;
    m_grip.reset();
    return std::exchange(m_moved, false);
}
