// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPalette>
#include <QRgb>
#include <QWidget>

// The one way a control or window takes its colour: the palette role it fills its background
// with. Windows fill theirs with the window role, the text controls with the base role.
inline void setRoleColour(QWidget &widget, QPalette::ColorRole role, QRgb colour) {
    QPalette p = widget.palette();
    p.setColor(role, QColor::fromRgb(colour));
    widget.setPalette(p);
}

inline void setBaseColour(QWidget &widget, QRgb colour) {
    setRoleColour(widget, QPalette::Base, colour);
}
