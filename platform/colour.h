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

// The colours of a control that shows text: its paper, its text (and frame), its selection.
struct TextColours {
    QRgb paper;
    QRgb ink;
    QRgb selection;
    QRgb selectedInk;
};

// A text shown in a palette's colours, its placeholder the ink half seen through.
inline QPalette withTextColours(QPalette p, const TextColours &colours) {
    const QColor ink = QColor::fromRgb(colours.ink);
    p.setColor(QPalette::Base, QColor::fromRgb(colours.paper));
    p.setColor(QPalette::Text, ink);
    p.setColor(QPalette::WindowText, ink);
    p.setColor(QPalette::PlaceholderText, QColor(ink.red(), ink.green(), ink.blue(), 128));
    p.setColor(QPalette::Highlight, QColor::fromRgb(colours.selection));
    p.setColor(QPalette::HighlightedText, QColor::fromRgb(colours.selectedInk));
    return p;
}

inline void setTextColours(QWidget &widget, const TextColours &colours) {
    widget.setPalette(withTextColours(widget.palette(), colours));
}
