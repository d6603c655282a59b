// SPDX-License-Identifier: MIT
#include "scalefit.h"

#include "display.h"

#include <QScreen>
#include <cmath>
#include <cstdio>

namespace {

bool fits(qreal scale, QSize available, QSize largest) {
    return largest.width() * scale <= available.width() &&
           largest.height() * scale <= available.height();
}

} // namespace

qreal fittingScale(qreal current, QSize available, QSize largest) {
    if (current <= 1 || fits(current, available, largest))
        return current;
    // Reached only when the current scale is above 1 and too large. For 1200 x 800 in 1920 x 1080
    // the sides allow 1.6 and 1.35; the smaller is taken and rounded down to 1.25.
    const qreal room = qMin(qreal(available.width()) / largest.width(),
                            qreal(available.height()) / largest.height());
    return qMax(qreal(1), std::floor(room * 4) / 4);
}

std::unique_ptr<QApplication> openDisplayFitting(int &argc, char **argv, const char *title,
                                                 QSize largest) {
    std::unique_ptr<QApplication> qt = openDisplay(argc, argv, title);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return qt;
    const qreal current = screen->devicePixelRatio();
    // Qt reports the geometry already divided by the ratio, so it is multiplied back to device
    // pixels.
    const QSize available = (QSizeF(screen->availableGeometry().size()) * current).toSize();
    const qreal scale = fittingScale(current, available, largest);
    if (scale == current)
        return qt;

    std::fprintf(stderr,
                 "%s: at the desktop's scale of %g the %d x %d windows would not fit the %d x %d "
                 "pixels of the screen; the program runs at a scale of %g\n",
                 title, current, largest.width(), largest.height(), available.width(),
                 available.height(), scale);
    // The global factor multiplies whatever the desktop asks for, so it is lowered in proportion.
    const QByteArray given = qgetenv("QT_SCALE_FACTOR");
    bool set = false;
    const qreal factor = given.toDouble(&set);
    // With 1.5 given and a current scale of 3, reaching 2 needs 1.5 * 2 / 3 = 1. An unset,
    // unreadable or non-positive factor counts as 1.
    const qreal global = (set && factor > 0 ? factor : 1) * scale / current;
    // Qt allows one application object at a time and reads the factor as it starts, so the first
    // must go before the second opens; screen must not be used after this.
    qt.reset();
    qputenv("QT_SCALE_FACTOR", QByteArray::number(global, 'g', 6));
    qt = openDisplay(argc, argv, title);
    if (given.isNull())
        qunsetenv("QT_SCALE_FACTOR");
    else
        qputenv("QT_SCALE_FACTOR", given);
    return qt;
}
