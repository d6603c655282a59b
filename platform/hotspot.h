// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QRgb>
#include <functional>

// A hot-spot: a transparent area of fixed rectangle laid over a button drawn in the window's
// picture. It reports a click (press and release inside it), every mouse move over it and the
// pointer leaving it. A hidden hot-spot takes nothing. It keeps the default cursor, so the
// window's cursor shows over it. Its accessible name is what the drawn button says.
//
// For the keyboard and for a screen reader it is a button: Tab reaches it, it draws a focus
// mark over the picture while it has the focus, and Enter or Space presses it. It draws nothing
// else.
class HotSpot : public QAbstractButton {
    Q_OBJECT
public:
    HotSpot(QWidget *parent, const QRect &rect, const QString &accessibleName);

    void onClick(std::function<void()> handler) { m_click = std::move(handler); }
    void onMouseMove(std::function<void()> handler) { m_move = std::move(handler); }
    void onMouseLeave(std::function<void()> handler) { m_leave = std::move(handler); }

    // The focus mark's two frames: the outer one, and the one inside it.
    void SetFocusColours(QRgb outer, QRgb inner);

    // Whether a hot-spot with the focus takes this key for itself (Enter, Space).
    static bool presses(int key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::function<void()> m_click;
    std::function<void()> m_move;
    std::function<void()> m_leave;
    QRgb m_focusOuter = 0;
    QRgb m_focusInner = 0;
};
