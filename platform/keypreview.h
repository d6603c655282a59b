// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

// Key preview: the window's key handler is told of every key pressed in the window, whichever
// control has the keyboard focus (the window itself when none has it). It is told the key alone,
// runs through the handler guard, and cannot consume the key: the control receives it as it
// would without the handler. The keys a focused hot-spot presses itself with are its own and
// are not told. A key that the control leaves to its parents is not told twice.
// The handler runs from the event loop once the key's delivery is over, not inside it: a modal
// box opened from inside the delivery of a key takes no input under a window manager, and the
// program would freeze behind it. The window owns it.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(int key)>;
    KeyPreview(QWidget *window, Handler handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *const m_window;
    Handler m_handler;
};

// The Enter key, on the main keyboard (Qt::Key_Return) or the keypad (Qt::Key_Enter).
bool isEnter(int key);
