// SPDX-License-Identifier: MIT
#pragma once

// Where the program's windows land: each is centred on the primary screen from its size.

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QSize>

namespace support {

inline QPoint centred(QSize size) {
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    return {area.x() + qMax(0, (area.width() - size.width()) / 2),
            area.y() + qMax(0, (area.height() - size.height()) / 2)};
}

} // namespace support
