// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPoint>
#include <optional>

class QWidget;

// A window dragged by its picture: a left press on the handle, or on the window where no
// control takes the press, then a move with the button held, moves the window by as much as the
// pointer moved. Only the release that ends a drag that moved the window is taken, so a handle
// that takes clicks sees none then. The window owns it.
class WindowDrag : public QObject {
public:
    WindowDrag(QWidget *window, QWidget *handle);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *const m_window;
    std::optional<QPoint> m_grip; // while dragging: the pointer's place in the window
    bool m_moved = false;         // the drag has moved the window: its release is no click
};
