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
#include <QWindow>
#include <utility>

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

void Form::Show() {
    show();
    raise();
    activateWindow();
}

// Every way of showing a window, Qt's own show() included, comes here: the showing of a hidden
// window starts while it is still hidden, its controls too.
void Form::setVisible(bool visible) {
    if (visible && !isVisible()) {
        guarded(m_showHandler);
        if (!m_placed) {
            centre();
            m_placed = true;
        }
        // A window closed while the program was put away, or given back by the desktop and
        // closed since, comes back as a normal window.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        startNotIconic(this);
    }
    QWidget::setVisible(visible);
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

// The window a modal showing belongs to: the program's active window, or when a box is
// active, or none, the last of the windows it disables.
QWidget *openerOf(QWidget *active,
                  const std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> &disabled) {
    if (active && active->isVisible() && !isMessageBox(active))
        return active;
    return disabled.empty() ? nullptr : disabled.back().first.data();
}

// A box opened before this showing (by the handler whose loop delivered it) stays answering:
// it is made transient for the modal window, which then blocks nothing of it; it is raised
// above it once the window is shown.
using AdoptedBoxes = std::vector<std::pair<QPointer<QWidget>, QPointer<QWindow>>>; // box, parent

AdoptedBoxes adoptOpenMessageBoxes(QWidget *modal) {
    AdoptedBoxes adopted;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (isMessageBox(w) && w->isVisible() && w->windowHandle()) {
            adopted.emplace_back(w, w->windowHandle()->transientParent());
            w->windowHandle()->setTransientParent(modal->windowHandle());
        }
    }
    return adopted;
}

} // namespace

// Modal to the desktop too: the window is transient for its opener and window-modal, so that
// Qt blocks the opener's input and closes and no window manager raises the opener above it.
void Form::ShowModal() {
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
    QWidget *opener = openerOf(previous, disabled);
    create();
    if (opener)
        windowHandle()->setTransientParent(opener->windowHandle());
    setWindowModality(Qt::WindowModal);

    QEventLoop loop;
    m_modalLoop = &loop;
    m_closeRequested = false;
    s_host->modalShowingBegan(this);
    const auto adopted = adoptOpenMessageBoxes(this);
    Show();
    // Qt clears the mark as it maps a window that is no dialog.
    setTransientFor(this, opener);
    // The keys go to the box that is up, not to the window shown beneath it.
    for (const auto &adoptedBox : adopted) {
        adoptedBox.first->raise();
        adoptedBox.first->activateWindow();
    }
    // The show handler may already have closed the window or ended the program.
    if (!m_closeRequested && !s_host->terminated())
        loop.exec();
    m_modalLoop = nullptr;
    s_host->modalShowingEnded(this);
    // A showing ended by terminate() skips the close handler.
    if (m_closeRequested && !s_host->terminated())
        guarded(m_closeHandler);
    hide();
    setWindowModality(Qt::NonModal);
    windowHandle()->setTransientParent(nullptr);
    setTransientFor(this, nullptr);
    for (const auto &[box, parent] : adopted) {
        if (box && box->windowHandle())
            box->windowHandle()->setTransientParent(parent);
    }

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

void Form::Close() {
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

// A close asked for from outside (the desktop, a key, Qt's own close()) takes the same road as
// Close(), but not on a window that a modal showing has disabled: its close would end the
// program behind the modal window.
void Form::closeEvent(QCloseEvent *event) {
    event->ignore();
    if (isEnabled())
        Close();
}

// A window a modal one blocks takes no keys: given the keyboard (a click on it, the desktop's
// choice), it hands it on to the modal window above it, the innermost, so what is typed next
// is not lost.
void Form::changeEvent(QEvent *event) {
    if (s_host && event->type() == QEvent::WindowStateChange && !isMinimized())
        s_host->formRestored(this);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isEnabled()) {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this)
            QMetaObject::invokeMethod(
                modal, [modal] { modal->activateWindow(); }, Qt::QueuedConnection);
    }
    QWidget::changeEvent(event);
}
