// SPDX-License-Identifier: MIT
#include "notice.h"

#include "guard.h"

#include <QAccessible>

Notice::Notice(QWidget *window, const QRect &rect) : QLabel(window), m_area(rect) {
    setObjectName(QStringLiteral("Notice"));
    setLayoutDirection(Qt::RightToLeft);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setMargin(4);
    setStyleSheet(QStringLiteral("QLabel { background: #FFFFEC; color: black; }"));
    hide();
    m_hide.setSingleShot(true);
    m_hide.setInterval(shownMs);
    connectGuarded(&m_hide, &QTimer::timeout, this, [this] { hide(); });
}

void Notice::say(const QString &text) {
    setText(text);
    setAccessibleName(text);
    // The label is sized to the new text, so setText has to come first; a text wider than the area
    // is held to the area's width.
    const int width = qMin(m_area.width(), sizeHint().width());
    // QRect::right() is the last pixel inside, hence the + 1: in an area from x 100, 200 wide, a
    // text 80 wide starts at 299 + 1 - 80 = 220.
    setGeometry(m_area.right() + 1 - width, m_area.top(), width, m_area.height());
    show();
    raise();
    // Starting a running timer restarts it, so an earlier text's timeout cannot hide this one
    // early.
    m_hide.start();
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}
