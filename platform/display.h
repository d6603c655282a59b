// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <memory>

// Makes the application object on a display: X11 when DISPLAY is set (a Wayland desktop
// with XWayland included), Wayland when only WAYLAND_DISPLAY is, or the Qt display plugin that
// QT_QPA_PLATFORM names. Without a display it could reach (none set, no server there, a server
// that refuses this user) it writes one line, "<title>: " and the display problem, to stderr
// and ends the process with exit code 1; Qt's own words on the failure are left out then.
std::unique_ptr<QApplication> openDisplay(int &argc, char **argv, const char *title);
