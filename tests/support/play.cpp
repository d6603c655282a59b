// SPDX-License-Identifier: MIT
// qavelund-play: the player (player.h) for the shell's end-to-end runs, one action a call, on
// the display DISPLAY names. Windows and controls are named as in the layout tables; a window
// is found where it stands (see player.h).
//
//   qavelund-play click WINDOW NAME [double|right]   the centre of a hot-spot or control
//   qavelund-play row WINDOW LIST N [double]         row N (from 0) of a list
//   qavelund-play type WINDOW NAME KEYS              clicks into an edit, empties it, types KEYS
//   qavelund-play key KEY…                           keys by their X names; "Control_L+a" a chord
//   qavelund-play at X Y [double|right]              a point found on the screen at run time
//   qavelund-play rect WINDOW NAME                   prints "left top width height" in the window
//
// Exit code 0, or 2 (with a line on standard error) for a call it cannot play.

#include "player.h"

#include <QGuiApplication>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include <X11/Xlib.h>

namespace {

unsigned long keysym(const std::string &name) {
    const KeySym k = XStringToKeysym(name.c_str());
    if (k == NoSymbol)
        throw std::runtime_error("no key " + name);
    return k;
}

void press(const char *spelling) {
    std::vector<unsigned long> keys;
    std::string rest = spelling;
    for (std::size_t plus; (plus = rest.find('+', 1)) != std::string::npos;) {
        keys.push_back(keysym(rest.substr(0, plus)));
        rest.erase(0, plus + 1);
    }
    keys.push_back(keysym(rest));
    player::chord(keys);
}

void clickAt(QPoint at, const char *how) {
    player::moveTo(at);
    if (!how)
        player::click();
    else if (std::strcmp(how, "double") == 0)
        player::doubleClick();
    else if (std::strcmp(how, "right") == 0)
        player::click(3);
    else
        throw std::runtime_error(std::string("no click ") + how);
}

void play(int argc, char *argv[]) {
    const std::string action = argc > 1 ? argv[1] : "";
    const auto arg = [&](int i) -> const char * { return i < argc ? argv[i] : nullptr; };
    const auto need = [&](int n) {
        if (argc < n + 2)
            throw std::runtime_error("too few words for " + action);
    };
    if (action == "click") {
        need(2);
        clickAt(player::centre(player::window(argv[2]), argv[3]), arg(4));
    } else if (action == "row") {
        need(3);
        clickAt(player::row(player::window(argv[2]), argv[3], std::stoi(argv[4])), arg(5));
    } else if (action == "type") {
        need(3);
        player::clickOn(player::window(argv[2]), argv[3]);
        QThread::msleep(300); // the focus arrives
        press("Control_L+a");
        press("BackSpace");
        player::type(argv[4]);
    } else if (action == "key") {
        need(1);
        for (int i = 2; i < argc; ++i)
            press(argv[i]);
    } else if (action == "at") {
        need(2);
        clickAt(QPoint(std::stoi(argv[2]), std::stoi(argv[3])), arg(4));
    } else if (action == "rect") {
        need(2);
        const layout::Window &w = player::window(argv[2]);
        const QRect r = player::rect(w, argv[3]).translated(-player::origin(w));
        std::printf("%d %d %d %d\n", r.x(), r.y(), r.width(), r.height());
    } else {
        throw std::runtime_error("usage: qavelund-play click|row|type|key|at|rect …");
    }
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv); // the screen the windows are centred on
    try {
        play(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "qavelund-play: %s\n", e.what());
        return 2;
    }
    return 0;
}
