// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <vector>

struct xcb_connection_t;
struct xkb_context;
struct xkb_keymap;

// The desktop's own keyboard layouts (the X server's keyboard groups) and the one in effect, as
// the server holds them. Off X (Wayland, offscreen) there are none: the desktop has no Arabic
// layout and types no Arabic.
class DesktopKeyboard {
public:
    // Reads the layouts from the X server the application shows on.
    DesktopKeyboard();
    ~DesktopKeyboard();
    DesktopKeyboard(const DesktopKeyboard &) = delete;
    DesktopKeyboard &operator=(const DesktopKeyboard &) = delete;

    // An Arabic layout beside one of another script: the desktop's own switch reaches both.
    bool switchesToArabic() const;

    // The layout in effect types Arabic letters; asks the server.
    bool typesArabicNow() const;

private:
    struct KeymapDeleter {
        void operator()(xkb_keymap *keymap) const;
    };
    struct ContextDeleter {
        void operator()(xkb_context *context) const;
    };

    xcb_connection_t *m_connection = nullptr;
    int m_device = -1;
    std::unique_ptr<xkb_context, ContextDeleter> m_context;
    std::unique_ptr<xkb_keymap, KeymapDeleter> m_keymap;
    std::vector<bool> m_arabic; // per layout: its letter keys type Arabic
};
