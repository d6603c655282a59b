// SPDX-License-Identifier: MIT
#include "firstshowing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace {

// Watches every event of the program until it has run; a child of the window it waits for.
class FirstShowing : public QObject {
public:
    FirstShowing(QWidget &window, std::function<void()> then)
        : QObject(&window), m_window(&window), m_then(std::move(then)) {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(500, this, [this] { run(); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::Paint:
            if (watched == m_window)
                QMetaObject::invokeMethod(this, [this] { run(); }, Qt::QueuedConnection);
            break;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            run();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void run() {
        if (m_done)
            return;
        m_done = true;
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
        // What `then` makes may take the window, and this with it, away.
        const std::function<void()> then = std::move(m_then);
        then();
    }

    QWidget *m_window;
    std::function<void()> m_then;
    bool m_done = false;
};

} // namespace

void whenOnScreen(QWidget &window, std::function<void()> then) {
    new FirstShowing(window, std::move(then));
}
