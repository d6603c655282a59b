// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <functional>

// Asks the desktop whether it prefers dark colours, through the freedesktop settings portal on
// the session bus (org.freedesktop.appearance color-scheme). The question goes out at once and
// nothing waits for it: `answer` is called on the window thread once the portal has answered
// within `timeoutMs`, with whether the desktop prefers dark colours; it is not called at all
// without a session bus, a portal, a preference, in time, or once `context` is gone.
void askDesktopPrefersDark(QObject *context, int timeoutMs, std::function<void(bool dark)> answer);
