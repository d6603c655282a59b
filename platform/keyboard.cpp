// SPDX-License-Identifier: MIT
#include "keyboard.h"

#include "desktopkeyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <algorithm>
#include <memory>

namespace {

// One physical key: its X11 key code (the evdev code + 8), what it types on a US keyboard, and on
// the Arabic (101) layout, unshifted and shifted.
struct Key {
    quint32 keyCode;
    char16_t us;
    char16_t usShifted;
    const char16_t *arabic;
    const char16_t *arabicShifted;
};

// The rows of letters and the key left of 1, named as the X keyboard names them; the digit
// row, space and backslash type the same on both layouts.
constexpr Key keys[] = {
    {49, u'`', u'~', u"ذ", u"\u0651"}, // TLDE, shadda
    {24, u'q', u'Q', u"ض", u"\u064E"}, // AD01, fatha
    {25, u'w', u'W', u"ص", u"\u064B"}, // AD02, fathatan
    {26, u'e', u'E', u"ث", u"\u064F"}, // AD03, damma
    {27, u'r', u'R', u"ق", u"\u064C"}, // AD04, dammatan
    {28, u't', u'T', u"ف", u"لإ"},     // AD05
    {29, u'y', u'Y', u"غ", u"إ"},      // AD06
    {30, u'u', u'U', u"ع", u"\u2018"}, // AD07, left single quotation mark
    {31, u'i', u'I', u"ه", u"\u00F7"}, // AD08, division sign
    {32, u'o', u'O', u"خ", u"\u00D7"}, // AD09, multiplication sign
    {33, u'p', u'P', u"ح", u"\u061B"}, // AD10, Arabic semicolon
    {34, u'[', u'{', u"ج", u"<"},      // AD11
    {35, u']', u'}', u"د", u">"},      // AD12
    {38, u'a', u'A', u"ش", u"\u0650"}, // AC01, kasra
    {39, u's', u'S', u"س", u"\u064D"}, // AC02, kasratan
    {40, u'd', u'D', u"ي", u"]"},      // AC03
    {41, u'f', u'F', u"ب", u"["},      // AC04
    {42, u'g', u'G', u"ل", u"لأ"},     // AC05
    {43, u'h', u'H', u"ا", u"أ"},      // AC06
    {44, u'j', u'J', u"ت", u"\u0640"}, // AC07, tatweel
    {45, u'k', u'K', u"ن", u"\u060C"}, // AC08, Arabic comma
    {46, u'l', u'L', u"م", u"/"},      // AC09
    {47, u';', u':', u"ك", u":"},      // AC10
    {48, u'\'', u'"', u"ط", u"\""},    // AC11
    {52, u'z', u'Z', u"ئ", u"~"},      // AB01
    {53, u'x', u'X', u"ء", u"\u0652"}, // AB02, sukun
    {54, u'c', u'C', u"ؤ", u"}"},      // AB03
    {55, u'v', u'V', u"ر", u"{"},      // AB04
    {56, u'b', u'B', u"لا", u"لآ"},    // AB05
    {57, u'n', u'N', u"ى", u"آ"},      // AB06
    {58, u'm', u'M', u"ة", u"\u2019"}, // AB07, right single quotation mark
    {59, u',', u'<', u"و", u","},      // AB08
    {60, u'.', u'>', u"ز", u"."},      // AB09
    {61, u'/', u'?', u"ظ", u"\u061F"}, // AB10, Arabic question mark
};

const Key *physicalKey(const QKeyEvent &event) {
    const quint32 code = event.nativeScanCode();
    const int key = event.key();
    return std::find_if(std::begin(keys), std::end(keys), [&](const Key &k) {
        if (code != 0)
            return k.keyCode == code;
        return key == QChar(k.us).toUpper().unicode() || key == k.usShifted;
    });
}

bool typesLatin(const QString &text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() > 0x20 && c.unicode() < 0x7F) || c.script() == QChar::Script_Latin;
    });
}

bool typesArabicText(const QString &text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.script() == QChar::Script_Arabic;
    });
}

// Keys held with Ctrl, Alt or Meta (shortcuts), and the keypad's, are never retyped.
bool retypable(const QKeyEvent &event) {
    return !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier |
                                  Qt::KeypadModifier | Qt::GroupSwitchModifier));
}

class ArabicKeyboard : public QObject {
public:
    explicit ArabicKeyboard(QObject *parent) : QObject(parent) { readDesktop(); }

    void turnOn() {
        m_active = true;
        m_on = true;
        tellMode();
    }

    bool typesArabic() const { return yields() ? m_desktopArabic : m_on; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::ApplicationDeactivate)
            m_armed = false; // the desktop may have taken the keys that follow
        // The desktop's layouts may have changed meanwhile.
        if (event->type() == QEvent::ApplicationActivate ||
            (event->type() == QEvent::FocusIn && qobject_cast<QLineEdit *>(watched)))
            readDesktop();
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (yields()) {
            // The desktop's own switch ends with a key released: the layout then in effect.
            if (event->type() == QEvent::KeyRelease)
                followDesktop();
            return false;
        }
        followSwitch(*key);
        if (m_retyping || event->type() != QEvent::KeyPress || !qobject_cast<QLineEdit *>(watched))
            return false;
        // Off, on a desktop whose only layouts are Arabic, the keys type the US layout's.
        const QString text = m_on ? arabicFor(*key) : m_desktopArabic ? latinFor(*key) : QString();
        if (text.isEmpty())
            return false;
        QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                        key->nativeVirtualKey(), key->nativeModifiers(), text,
                        key->isAutoRepeat(), key->count());
        // What the layout types may be Latin itself (Shift+D types "]"): it is not mapped again.
        const QScopedValueRollback retyping(m_retyping, true);
        QCoreApplication::sendEvent(watched, &typed);
        key->setAccepted(typed.isAccepted());
        return true;
    }

private:
    // With an Arabic layout of its own to switch to, the desktop decides what the keys type.
    bool yields() const { return m_desktop->switchesToArabic(); }

    void readDesktop() {
        m_desktop = std::make_unique<DesktopKeyboard>();
        m_desktopArabic = m_desktop->typesArabicNow();
        tellMode();
    }

    void followDesktop() {
        const bool arabic = m_desktop->typesArabicNow();
        if (arabic == m_desktopArabic)
            return;
        m_desktopArabic = arabic;
        tellMode();
    }

    static void tellMode() { emit keyboardMode()->changed(); }

    // Pressing Alt and Shift together, without Ctrl, arms the switch; any other press disarms
    // it; releasing Alt or Shift while it is armed flips the layout. A key event can be seen
    // several times (by the window, then by each widget it propagates to): each step gives the
    // same result however often it runs. Before the keyboard is turned on, nothing switches.
    void followSwitch(const QKeyEvent &event) {
        const int key = event.key();
        const Qt::KeyboardModifiers held = event.modifiers();
        const bool alt = key == Qt::Key_Alt || key == Qt::Key_Meta; // Shift+Alt may read as Meta
        if (event.type() == QEvent::KeyPress) {
            m_armed = !(held & Qt::ControlModifier) &&
                      ((key == Qt::Key_Shift && (held & Qt::AltModifier)) ||
                       (alt && (held & Qt::ShiftModifier)));
        } else if (m_armed && m_active && (key == Qt::Key_Shift || alt)) {
            m_armed = false;
            m_on = !m_on;
            tellMode();
        }
    }

    // The Arabic layout's characters for the key, or nothing when the key passes unchanged.
    static QString arabicFor(const QKeyEvent &event) {
        if (!retypable(event) || !typesLatin(event.text()))
            return {};
        const Key *k = physicalKey(event);
        if (k == std::end(keys))
            return {};
        return QString::fromUtf16(event.modifiers() & Qt::ShiftModifier ? k->arabicShifted
                                                                        : k->arabic);
    }

    // The US layout's character for a key that types Arabic, known by its key code; nothing
    // when the key passes unchanged.
    static QString latinFor(const QKeyEvent &event) {
        if (!retypable(event) || !typesArabicText(event.text()) || event.nativeScanCode() == 0)
            return {};
        const Key *k = physicalKey(event);
        if (k == std::end(keys))
            return {};
        return QChar(event.modifiers() & Qt::ShiftModifier ? k->usShifted : k->us);
    }

    std::unique_ptr<DesktopKeyboard> m_desktop;
    bool m_desktopArabic = false;
    bool m_active = false;
    bool m_on = false;
    bool m_armed = false;
    bool m_retyping = false;
};

// The application's one keyboard, installed on first use; null without an application.
ArabicKeyboard *keyboard() {
    static QPointer<ArabicKeyboard> keyboard;
    if (!keyboard && qApp) {
        keyboard = new ArabicKeyboard(qApp);
        qApp->installEventFilter(keyboard);
    }
    return keyboard;
}

} // namespace

KeyboardMode *keyboardMode() {
    static QPointer<KeyboardMode> mode;
    if (!mode && qApp)
        mode = new KeyboardMode(qApp);
    return mode;
}

void activateArabicKeyboard() {
    if (ArabicKeyboard *k = keyboard())
        k->turnOn();
}

bool keyboardTypesArabic() {
    const ArabicKeyboard *k = keyboard();
    return k && k->typesArabic();
}
