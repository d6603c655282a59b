// SPDX-License-Identifier: MIT
#include "scalefit.h"

#include "display.h"

#include <QByteArray>
#include <QList>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

bool fits(qreal scale, QSize available, QSize largest) {
    return largest.width() * scale <= available.width() &&
           largest.height() * scale <= available.height();
}

// A number from the environment, or nothing where it is unset or not a positive number.
std::optional<qreal> positive(const QByteArray &text) {
    bool ok = false;
    const qreal value = text.trimmed().toDouble(&ok);
    return ok && value > 0 ? std::optional<qreal>(value) : std::nullopt;
}

// The screen as X reports it, read before any application exists: the root window's size and
// the part of it the desktop's panels leave free (_NET_WORKAREA, where set), and the desktop's
// font resolution (Xft.dpi in the resource database), which Qt takes for the screen's scale.
struct XScreen {
    QSize available;
    std::optional<qreal> dpi;
};

QByteArray property(xcb_connection_t *c, xcb_window_t root, const char *name, xcb_atom_t type) {
    const xcb_intern_atom_cookie_t ac = xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, ac, nullptr);
    if (!atom)
        return {};
    const xcb_atom_t id = atom->atom;
    std::free(atom);
    if (id == XCB_ATOM_NONE)
        return {};
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, id, type, 0, 1 << 16), nullptr);
    if (!reply)
        return {};
    const QByteArray value(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply) * (reply->format / 8));
    std::free(reply);
    return value;
}

// Connects to DISPLAY. A display that cannot be reached is left for openDisplay to tell in its
// one line: what the libraries write on a failed connection is kept off stderr here.
xcb_connection_t *connectQuietly(int *number) {
    const int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0)
        ::dup2(null, STDERR_FILENO);
    xcb_connection_t *c = xcb_connect(nullptr, number);
    if (saved >= 0 && null >= 0)
        ::dup2(saved, STDERR_FILENO);
    if (null >= 0)
        ::close(null);
    if (saved >= 0)
        ::close(saved);
    return c;
}

std::optional<XScreen> readXScreen() {
    int number = 0;
    xcb_connection_t *c = connectQuietly(&number);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return std::nullopt;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < number && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return std::nullopt;
    }
    const xcb_screen_t *screen = it.data;
    XScreen result{QSize(screen->width_in_pixels, screen->height_in_pixels), std::nullopt};
    const QByteArray area = property(c, screen->root, "_NET_WORKAREA", XCB_ATOM_CARDINAL);
    if (area.size() >= 16) {
        uint32_t v[4];
        std::memcpy(v, area.constData(), sizeof v); // the first desktop's x, y, width, height
        const QSize free{int(v[2]), int(v[3])};
        if (!free.isEmpty())
            result.available = result.available.boundedTo(free);
    }
    for (const QByteArray &line :
         property(c, screen->root, "RESOURCE_MANAGER", XCB_ATOM_STRING).split('\n')) {
        if (line.startsWith("Xft.dpi:"))
            result.dpi = positive(line.mid(8));
    }
    xcb_disconnect(c);
    return result;
}

// The scale Qt will give the primary screen: the global factor (QT_SCALE_FACTOR) times the
// screen's own, which QT_SCREEN_SCALE_FACTORS sets (its first entry, "name=factor" or a bare
// factor), else the font resolution over 96, unless high-DPI scaling is off.
qreal desktopScale(const XScreen &x) {
    const qreal global = positive(qgetenv("QT_SCALE_FACTOR")).value_or(1);
    if (qgetenv("QT_ENABLE_HIGHDPI_SCALING") == "0")
        return global;
    const QByteArray screens = qgetenv("QT_SCREEN_SCALE_FACTORS");
    if (!screens.isEmpty()) {
        const QByteArray first = screens.split(';').first();
        const qsizetype equals = first.indexOf('=');
        return global * positive(equals < 0 ? first : first.mid(equals + 1)).value_or(1);
    }
    return global * (x.dpi ? *x.dpi / 96 : 1);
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
    // Only X is read before the application: on Wayland alone the program keeps the
    // desktop's scale.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool onX = !qEnvironmentVariableIsEmpty("DISPLAY") &&
                     (platform.isEmpty() || platform == "xcb");
    const std::optional<XScreen> x = onX ? readXScreen() : std::nullopt;
    if (!x)
        return openDisplay(argc, argv, title);
    const qreal current = desktopScale(*x);
    const qreal scale = fittingScale(current, x->available, largest);
    if (scale == current)
        return openDisplay(argc, argv, title);

    std::fprintf(stderr,
                 "%s: at the desktop's scale of %g the %d x %d windows would not fit the %d x %d "
                 "pixels of the screen; the program runs at a scale of %g\n",
                 title, current, largest.width(), largest.height(), x->available.width(),
                 x->available.height(), scale);
    // The global factor multiplies whatever the desktop asks for, so it is lowered in proportion.
    const QByteArray given = qgetenv("QT_SCALE_FACTOR");
    const qreal global = positive(given).value_or(1) * scale / current;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(global, 'g', 6));
    std::unique_ptr<QApplication> qt = openDisplay(argc, argv, title);
    if (given.isNull())
        qunsetenv("QT_SCALE_FACTOR");
    else
        qputenv("QT_SCALE_FACTOR", given);
    return qt;
}
