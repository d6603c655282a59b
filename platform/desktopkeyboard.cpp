// SPDX-License-Identifier: MIT
#include "desktopkeyboard.h"

#include <QChar>
#include <QGuiApplication>
#include <algorithm>
#include <xkbcommon/xkbcommon-x11.h>

namespace {

// The X key codes of the three rows of letters, Q to the key right of L, and Z to /.
constexpr xkb_keycode_t firstLetterKey = 24;
constexpr xkb_keycode_t lastLetterKey = 61;

// Gives the connection Qt itself holds, borrowed and so not closed here; null before the
// application object exists or when Qt runs on another platform than xcb.
xcb_connection_t *x11Connection() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// A layout is Arabic when more of its letter keys type Arabic letters, unshifted, than letters
// of any other script.
bool typesArabic(xkb_keymap *keymap, xkb_layout_index_t layout) {
    int arabic = 0;
    int other = 0;
    for (xkb_keycode_t key = firstLetterKey; key <= lastLetterKey; ++key) {
        const xkb_keysym_t *syms = nullptr;
        // Level 0 is the unshifted one. A key that gives no symbol there, or several, is not
        // counted.
        if (xkb_keymap_key_get_syms_by_level(keymap, key, layout, 0, &syms) != 1)
            continue;
        const char32_t c = xkb_keysym_to_utf32(syms[0]);
        // The range also spans keys such as Return and the left Shift, which type no letter and
        // drop out here.
        if (!QChar::isLetter(c))
            continue;
        ++(QChar::script(c) == QChar::Script_Arabic ? arabic : other);
    }
    // A tie is not Arabic, so a layout with no letters at all, 0 against 0, gives false.
    return arabic > other;
}

} // namespace

void DesktopKeyboard::KeymapDeleter::operator()(xkb_keymap *keymap) const {
    xkb_keymap_unref(keymap);
}

void DesktopKeyboard::ContextDeleter::operator()(xkb_context *context) const {
    xkb_context_unref(context);
}

DesktopKeyboard::DesktopKeyboard() {
    xcb_connection_t *connection = x11Connection();
    if (!connection ||
        !xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION,
                                     XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr,
                                     nullptr, nullptr))
        return;
    const int device = xkb_x11_get_core_keyboard_device_id(connection);
    // The keymap comes whole from the server: no files to include, no names from the environment.
    m_context.reset(xkb_context_new(xkb_context_flags(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                      XKB_CONTEXT_NO_ENVIRONMENT_NAMES)));
    if (device < 0 || !m_context)
        return;
    m_keymap.reset(xkb_x11_keymap_new_from_device(m_context.get(), connection, device,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!m_keymap)
        return;
    // Set only once the keymap exists, so a non-null m_keymap vouches for the connection and the
    // device too.
    m_connection = connection;
    m_device = device;
    for (xkb_layout_index_t l = 0; l < xkb_keymap_num_layouts(m_keymap.get()); ++l)
        m_arabic.push_back(typesArabic(m_keymap.get(), l));
}

DesktopKeyboard::~DesktopKeyboard() = default;

// The layouts are those read at construction: {false, true} gives true, while {true}, {false} or
// an empty list gives false.
bool DesktopKeyboard::switchesToArabic() const {
    return std::find(m_arabic.begin(), m_arabic.end(), true) != m_arabic.end() &&
           std::find(m_arabic.begin(), m_arabic.end(), false) != m_arabic.end();
}

bool DesktopKeyboard::typesArabicNow() const {
    if (!m_keymap)
        return false;
    // A new state is fetched from the server on each call, so no keyboard events need following;
    // it is released below, once the layout is read.
    xkb_state *state = xkb_x11_state_new_from_device(m_keymap.get(), m_connection, m_device);
    if (!state)
        return false;
    const xkb_layout_index_t layout = xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE);
    xkb_state_unref(state);
    // The index comes from the server's state, so it is checked against the list before use; one
    // beyond it counts as not Arabic.
    return layout < m_arabic.size() && m_arabic[layout];
}
