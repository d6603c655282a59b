// SPDX-License-Identifier: MIT
#include "form.h"

#include "accessible.h"
#include "base/error.h"
#include "colour.h"
#include "fonts.h"
#include "guard.h"
#include "wmhints.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

Form::Form() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    QFont font(QString::fromLatin1(windowFontFamily));
    font.setPixelSize(windowFontPixels);
    setFont(font);
    setAutoFillBackground(true);
    installWindowAccessibility();
}

void Form::SetClientSize(QSize size) {
    setFixedSize(size);
}

void Form::SetStayOnTop(bool onTop) {
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

void Form::SetColour(QRgb colour) {
    setRoleColour(*this, QPalette::Window, colour);
}

void Form::show() {
    if (!isVisible()) {
        guarded(m_showHandler);
        if (!m_placed) {
            centre();
            m_placed = true;
        }
        // A window closed while the program was put away, or given back by the desktop and
        // closed since, comes back as a normal window.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        startNotIconic(this);
        QWidget::show();
    }
    raise();
    activateWindow();
}

QPoint firstPlace(const QRect &screen, const QRect &available, QSize size) {
    const int left = screen.x() + qMax(0, (screen.width() - size.width()) / 2);
    const int top = screen.y() + qMax(0, (screen.height() - size.height()) / 2);
    return {qMax(available.left(), qMin(left, available.right() + 1 - size.width())),
            qMax(available.top(), qMin(top, available.bottom() + 1 - size.height()))};
}

// On the primary screen, or on the screen of the program's active window.
void Form::centre() {
    QScreen *screen = QGuiApplication::primaryScreen();
    if (QWidget *active = QApplication::activeWindow(); active && active->screen())
        screen = active->screen();
    move(firstPlace(screen->geometry(), screen->availableGeometry(), size()));
}

namespace {

// The program's message and error boxes: they are modal themselves and must always answer.
bool isMessageBox(const QWidget *w) {
    return qobject_cast<const QMessageBox *>(w) != nullptr;
}

void raiseOpenMessageBoxes() {
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (isMessageBox(w) && w->isVisible())
            w->raise();
    }
}

} // namespace

void Form::showModal() {
    if (isVisible())
        throw Error::internal(QStringLiteral("Cannot make a visible window modal"));
    const QPointer<QWidget> previous = QApplication::activeWindow();
    // Each window disabled keeps the control that had its focus, to give it back afterwards.
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> disabled;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible() && w->isEnabled() && !isMessageBox(w)) {
            disabled.emplace_back(w, w->focusWidget());
            w->setEnabled(false);
        }
    }

    QEventLoop loop;
    m_modalLoop = &loop;
    m_closeRequested = false;
    s_host->modalShowingBegan(this);
    show();
    // A box opened before this showing (by the handler whose loop delivered it) stays on top.
    raiseOpenMessageBoxes();
    // The show handler may already have closed the window or ended the program.
    if (!m_closeRequested && !s_host->terminated())
        loop.exec();
    m_modalLoop = nullptr;
    s_host->modalShowingEnded(this);
    // A showing ended by terminate() skips the close handler.
    if (m_closeRequested && !s_host->terminated())
        guarded(m_closeHandler);
    hide();

    for (const auto &[w, focus] : disabled) {
        if (!w)
            continue;
        w->setEnabled(true);
        if (focus && focus->isVisible())
            focus->setFocus(Qt::OtherFocusReason);
    }
    if (previous && previous->isVisible())
        previous->activateWindow();
}

void Form::close() {
    if (m_modalLoop) {
        m_closeRequested = true;
        m_modalLoop->exit();
        return;
    }
    guarded(m_closeHandler);
    if (s_host->isMainForm(this))
        s_host->terminate();
    else
        hide();
}

// A close asked for from outside (the desktop, a key) takes the same road as close().
void Form::closeEvent(QCloseEvent *event) {
    event->ignore();
    close();
}

void Form::changeEvent(QEvent *event) {
    if (s_host && event->type() == QEvent::WindowStateChange && !isMinimized())
        s_host->formRestored(this);
    QWidget::changeEvent(event);
}
