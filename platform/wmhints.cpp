// SPDX-License-Identifier: MIT
#include "wmhints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

// WM_HINTS is nine 32-bit fields: the flags, the input model, then the initial state.
constexpr int flagsField = 0;
constexpr int initialStateField = 2;
constexpr std::uint32_t stateHint = 1u << 1;
constexpr std::uint32_t normalState = 1;
constexpr std::uint32_t iconicState = 3;

} // namespace

void startNotIconic(QWidget *window) {
    // Only on X: elsewhere (Wayland, offscreen) there are no such hints, and no connection.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const QWindow *native = window->windowHandle();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !native ||
        !native->handle())
        return;
    xcb_connection_t *connection = x11->connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(native->winId());
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->type != XCB_ATOM_WM_HINTS || reply->format != 32 ||
        reply->value_len <= initialStateField)
        return;
    auto *hints = static_cast<std::uint32_t *>(xcb_get_property_value(reply.get()));
    if (!(hints[flagsField] & stateHint) || hints[initialStateField] != iconicState)
        return;
    hints[initialStateField] = normalState;
    // On Qt's own connection, so the change reaches the server before the window is mapped.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                        32, reply->value_len, hints);
}
