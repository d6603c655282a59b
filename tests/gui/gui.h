// SPDX-License-Identifier: MIT
#pragma once

// Helpers of the GUI suites: the user's mouse on real windows, the program's message boxes
// answered and recorded, the session a test runs in, and the modal poll.

#include "platform/application.h"
#include "platform/form.h"
#include "support/scratch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace gui {

// A click or a move of the mouse at a point of a top-level window, delivered through the window
// as the display would deliver it, so the widget under the point is found as for a user.
inline void click(QWidget *window, QPoint at) {
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}
inline void move(QWidget *window, QPoint at) {
    QTest::mouseMove(window->windowHandle(), at);
}

// The user's click, or double-click, on a row of a list.
inline void clickRow(QListWidget *list, int row) {
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}
// As the display reports a double-click: press, release, double-click, release.
inline void doubleClickRow(QListWidget *list, int row) {
    list->scrollToItem(list->item(row));
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

// Answers every message box as soon as it shows (or, given `when`, as soon as that holds),
// keeping what it said. The answer is the user's Enter, which a disabled box would not take.
class Boxes : public QObject {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        int buttons;
        bool onTop;
    };

    explicit Boxes(std::function<bool()> when = {}) : m_when(std::move(when)) {
        connect(&m_poll, &QTimer::timeout, this, &Boxes::answer);
        m_poll.start(10);
    }

    QList<Box> seen;

    QStringList texts() const {
        QStringList t;
        for (const Box &b : seen)
            t << b.text;
        return t;
    }

private:
    void answer() {
        if (m_when && !m_when())
            return;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible() || m_answered.contains(box))
                continue;
            seen.push_back({box->windowTitle(), box->text(), box->icon(),
                            int(box->buttons().size()),
                            box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)});
            m_answered << box;
            QTest::keyClick(box, Qt::Key_Return);
        }
    }

    std::function<bool()> m_when;
    QList<QPointer<QMessageBox>> m_answered; // a box stays listed until its loop has returned
    QTimer m_poll;
};

// The application object as the suites make it: titled as the program titles it.
class Program : public Application {
public:
    Program() { setTitle(QStringLiteral("Qavelund")); }
};

// What a test of the program's windows runs in: a scratch directory of its own, the application,
// and its message boxes answered (given `when`, only once that holds). They are made in that
// order and undone in the reverse: the boxes go first, the windows before the directory they
// staged into. The windows themselves are made by createWindows(app), when the test wants them.
class Session {
public:
    explicit Session(std::function<bool()> when = {}) : boxes(std::move(when)) {}

    support::Scratch scratch;
    Program app;
    Boxes boxes;
};

// Runs fn once the window is up modally, from inside its modal loop.
inline void whenModal(Form *form, std::function<void()> fn) {
    auto *poll = new QTimer(form);
    QObject::connect(poll, &QTimer::timeout, form, [form, poll, fn = std::move(fn)] {
        if (form->isVisible() && form->isShownModally()) {
            poll->stop();
            poll->deleteLater();
            QTimer::singleShot(100, form, fn);
        }
    });
    poll->start(20);
}

// A key of the reader's commands pressed in the widget, and its command run: a command runs
// once the key's delivery is over, from the events posted meanwhile.
inline void commandKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(widget, key, modifiers);
    QCoreApplication::processEvents();
}

} // namespace gui
