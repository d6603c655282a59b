// SPDX-License-Identifier: MIT
#include "player.h"

#include "screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace player {

namespace {

[[noreturn]] void fail(const std::string &what) {
    throw std::runtime_error(what);
}

// The player's own connection to the display.
Display *display() {
    // The lambda runs on the first call and later calls share its connection. If it throws, the
    // static stays uninitialised and the next call tries again.
    static Display *const d = [] {
        Display *opened = XOpenDisplay(nullptr);
        int event, error, major, minor;
        if (!opened || !XTestQueryExtension(opened, &event, &error, &major, &minor))
            fail("the display offers no XTEST");
        return opened;
    }();
    return d;
}

void button(int which, bool down) {
    XTestFakeButtonEvent(display(), unsigned(which), down, CurrentTime);
    XSync(display(), False);
}

// The lists' rows, at the program's font.
constexpr int rowHeight = 13;

} // namespace

namespace {

// The program's windows are captioned with the book's title: "Qavelund", or a made book's own
// (QAVELUND_TITLE), read from the name a desktop shows (UTF-8), which any locale carries.
bool programsWindow(Window w) {
    static const QByteArray title = qEnvironmentVariableIsSet("QAVELUND_TITLE")
                                        ? qgetenv("QAVELUND_TITLE")
                                        : QByteArray("Qavelund");
    const Atom netName = XInternAtom(display(), "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display(), "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *name = nullptr;
    const bool read = XGetWindowProperty(display(), w, netName, 0, 1024, False, utf8, &type,
                                         &format, &count, &after, &name) == Success &&
                      name && type == utf8;
    const bool program = read && QByteArray(reinterpret_cast<const char *>(name), int(count)) == title;
    if (name)
        XFree(name);
    return program;
}

// Where a viewable window of the program of that size stands, searched among the top-level
// windows and the clients a window manager's frames hold.
std::optional<QPoint> shownAt(Window w, QSize size, int depth) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display(), w, &a) || a.map_state != IsViewable)
        return std::nullopt;
    if (programsWindow(w) && a.width == size.width() && a.height == size.height()) {
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(display(), w, DefaultRootWindow(display()), 0, 0, &x, &y, &child);
        return QPoint(x, y);
    }
    if (depth == 0)
        return std::nullopt;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::optional<QPoint> found;
    if (XQueryTree(display(), w, &root, &parent, &children, &count)) {
        for (unsigned i = count; i-- > 0 && !found;) // the topmost first
            found = shownAt(children[i], size, depth - 1);
        if (children)
            XFree(children);
    }
    return found;
}

} // namespace

QPoint origin(const layout::Window &window) {
    // Depth 2 covers the root, its top-level windows at 1 and the clients inside their frames at
    // 0.
    const std::optional<QPoint> at =
        shownAt(DefaultRootWindow(display()), window.shownSize, 2);
    return at ? *at : support::centred(window.shownSize);
}

QRect rect(const layout::Window &window, const char *name) {
    // The position is looked up afresh on each call, so a window moved between two actions is
    // still hit.
    const QPoint origin = player::origin(window);
    for (const layout::HotSpot &h : window.hotSpots) {
        if (std::string_view(h.name) == name)
            return h.rect.translated(origin);
    }
    for (const layout::Control &c : window.controls) {
        if (std::string_view(c.name) == name)
            return c.rect.translated(origin);
    }
    fail(std::string(window.object) + " has no " + name);
}

QPoint centre(const layout::Window &window, const char *name) {
    return rect(window, name).center();
}

const layout::Window &window(const char *object) {
    for (const layout::Window *w : layout::windowsByPicture) {
        if (std::string_view(w->object) == object)
            return *w;
    }
    fail(std::string("no window ") + object);
}

QPoint row(const layout::Window &window, const char *list, int row) {
    const QRect r = rect(window, list);
    // Rows count from the top edge of the list as displayed, and the caller must pass one that is
    // in view. With the top at 100, row 2 covers 126 to 138 and gives 100 + 26 + 6 = 132.
    return {r.center().x(), r.top() + row * rowHeight + rowHeight / 2};
}

// The display counts its own pixels, which a scaled desktop has more of than the program's.
void moveTo(QPoint at) {
    const QScreen *screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    moveToPixel((QPointF(at) * (screen ? screen->devicePixelRatio() : 1.0)).toPoint());
}

void moveToPixel(QPoint native) {
    XTestFakeMotionEvent(display(), -1, native.x(), native.y(), CurrentTime);
    XSync(display(), False);
}

void click(int which) {
    // The click lands wherever the pointer already is, so callers move it first.
    button(which, true);
    button(which, false);
}

void doubleClick() {
    click();
    QThread::msleep(50); // as a quick hand makes it: under openbox two at once are no double-click
    click();
}

void clickOn(const layout::Window &window, const char *name) {
    moveTo(centre(window, name));
    click();
}

void key(unsigned long keysym) {
    chord({keysym});
}

void chord(const std::vector<unsigned long> &keysyms) {
    std::vector<KeyCode> codes;
    for (const unsigned long keysym : keysyms) {
        // Every keysym is resolved before any key goes down, so a missing key throws without
        // leaving the others held.
        const KeyCode code = XKeysymToKeycode(display(), keysym);
        if (code == 0)
            fail("a key the keyboard does not have");
        codes.push_back(code);
    }
    for (const KeyCode code : codes)
        XTestFakeKeyEvent(display(), code, True, CurrentTime);
    // Releasing in reverse lets a modifier outlast the key it modifies: Control_L and a go down in
    // that order, then a comes up before Control_L.
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        XTestFakeKeyEvent(display(), *code, False, CurrentTime);
    XSync(display(), False);
}

void type(const char *latin) {
    // Each character is pressed and released before the next. One without a key throws after those
    // before it have been typed.
    for (const char *c = latin; *c; ++c)
        key(static_cast<unsigned char>(*c)); // a Latin-1 character is its own keysym
}

} // namespace player
