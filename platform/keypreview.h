#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

// Key preview: the window's key handler sees every key pressed in the window before the
// control with the keyboard focus does (the window itself when none has it). It is told the
// key alone, runs through the handler guard, and cannot consume the key:
// the control receives it afterwards as it would without the handler. A key that the control
// leaves to its parents is not shown to the handler a second time. The window owns it.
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

// Key code 13: Enter, on the main keyboard or the keypad.
bool isEnter(int key);
