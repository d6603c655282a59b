// SPDX-License-Identifier: MIT
#include "hotspot.h"

#include "guard.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

HotSpot::HotSpot(QWidget *parent, const QRect &rect, const QString &accessibleName)
    : QAbstractButton(parent) {
    setGeometry(rect);
    setFixedSize(rect.size());
    // The keyboard reaches it; a click does not take the focus from the control that has it.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    setAccessibleName(accessibleName);
    connectGuarded(this, &QAbstractButton::clicked, this, [this] {
        if (m_click)
            m_click();
    });
}

bool HotSpot::presses(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

void HotSpot::SetFocusColours(QRgb outer, QRgb inner) {
    m_focusOuter = outer;
    m_focusInner = inner;
    update();
}

// The focus mark: a frame inside another, in the colours given.
void HotSpot::paintEvent(QPaintEvent *) {
    if (!hasFocus())
        return;
    QPainter p(this);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgb(m_focusOuter), 3));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
    p.setPen(QPen(QColor::fromRgb(m_focusInner), 1));
    p.drawRect(rect().adjusted(3, 3, -4, -4));
}

// Enter and Space press it, from the event loop once the key's delivery is over: a window it
// opens modally takes no input from inside that delivery. The arrow keys are the window's.
void HotSpot::keyPressEvent(QKeyEvent *event) {
    if (presses(event->key())) {
        if (!event->isAutoRepeat())
            QTimer::singleShot(0, this, &QAbstractButton::click);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        event->ignore();
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

void HotSpot::mouseMoveEvent(QMouseEvent *event) {
    guarded(m_move);
    QAbstractButton::mouseMoveEvent(event);
}

void HotSpot::leaveEvent(QEvent *event) {
    guarded(m_leave);
    QAbstractButton::leaveEvent(event);
}
