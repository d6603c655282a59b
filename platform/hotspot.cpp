// SPDX-License-Identifier: MIT
#include "hotspot.h"

#include "guard.h"

HotSpot::HotSpot(QWidget *parent, const QRect &rect, const QString &accessibleName)
    : QAbstractButton(parent) {
    setGeometry(rect);
    setFixedSize(rect.size());
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAccessibleName(accessibleName);
    connectGuarded(this, &QAbstractButton::clicked, this, [this] {
        if (m_click)
            m_click();
    });
}

void HotSpot::mouseMoveEvent(QMouseEvent *event) {
    guarded(m_move);
    QAbstractButton::mouseMoveEvent(event);
}

void HotSpot::leaveEvent(QEvent *event) {
    guarded(m_leave);
    QAbstractButton::leaveEvent(event);
}
