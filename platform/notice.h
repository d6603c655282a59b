// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QTimer>

// A quiet line on a window: a short text shown for a few seconds, then gone. It takes no focus
// and no click; a new text replaces the one on show and starts the seconds afresh. A screen
// reader hears it as a status line.
class Notice : public QLabel {
public:
    static constexpr int shownMs = 5000;

    // On `window`, within `rect` of its pixels.
    Notice(QWidget *window, const QRect &rect);

    void say(const QString &text);
    // The room for the next text said, in a window whose size changes.
    void SetArea(const QRect &rect) { m_area = rect; }

private:
    QRect m_area; // the line's room: the text stands at its right-hand end
    QTimer m_hide;
};
