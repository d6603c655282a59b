#include "hotspot.h"

#include "guard.h"

HotSpot::HotSpot(QWidget *parent, const QRect &rect, const QString &accessibleName)
    : QAbstractButton(parent) {
    setGeometry(rect);
    setFixedSize(rect.size());
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAccessibleName(accessibleName);
    connect(this, &QAbstractButton::clicked, this, [this] { guarded(m_click); });
}

void HotSpot::mouseMoveEvent(QMouseEvent *event) {
    guarded(m_move);
    QAbstractButton::mouseMoveEvent(event);
}

void HotSpot::leaveEvent(QEvent *event) {
    guarded(m_leave);
    QAbstractButton::leaveEvent(event);
}
