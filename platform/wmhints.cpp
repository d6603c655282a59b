// SPDX-License-Identifier: MIT
#include "wmhints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <xcb/xcb.h>

namespace {

// WM_HINTS is nine 32-bit fields: the flags, the input model, then the initial state.
constexpr int flagsField = 0;
constexpr int initialStateField = 2;
constexpr std::uint32_t stateHint = 1u << 1;
constexpr std::uint32_t normalState = 1;
constexpr std::uint32_t iconicState = 3;

// Qt's own connection to X and the window's X id, or a null connection off X (Wayland,
// offscreen) or before the window has a native window.
std::pair<xcb_connection_t *, xcb_window_t> xWindow(const QWidget *window) {
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const QWindow *native = window ? window->windowHandle() : nullptr;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !native ||
        !native->handle())
        return {nullptr, XCB_WINDOW_NONE};
    return {x11->connection(), static_cast<xcb_window_t>(native->winId())};
}

} // namespace

void startNotIconic(QWidget *window) {
    const auto [connection, id] = xWindow(window);
    if (!connection)
        return;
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

void setTransientFor(QWidget *window, QWidget *opener) {
    const auto [connection, id] = xWindow(window);
    if (!connection)
        return;
    const xcb_window_t openerId = xWindow(opener).second;
    if (openerId == XCB_WINDOW_NONE)
        xcb_delete_property(connection, id, XCB_ATOM_WM_TRANSIENT_FOR);
    else
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &openerId);
}
