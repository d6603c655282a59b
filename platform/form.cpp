#include "form.h"

#include "application.h"
#include "content/error.h"
#include "fonts.h"
#include "guard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QScreen>

Form::Form() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    QFont font(QString::fromLatin1(windowFontFamily));
    font.setPixelSize(windowFontPixels);
    setFont(font);
    setAutoFillBackground(true);
}

void Form::setClientSize(QSize size) {
    setFixedSize(size);
}

void Form::setStayOnTop(bool onTop) {
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

void Form::setColour(QRgb colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(colour));
    setPalette(p);
}

void Form::show() {
    if (!isVisible()) {
        guarded(m_showHandler);
        if (!m_placed) {
            centre();
            m_placed = true;
        }
        // A window closed while the program was put away comes back as a normal window.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        QWidget::show();
    }
    raise();
    activateWindow();
}

// Centred on the primary screen, or on the screen of the program's active window; a window
// larger than the screen goes to its left or top edge.
void Form::centre() {
    QScreen *screen = QGuiApplication::primaryScreen();
    if (QWidget *active = QApplication::activeWindow(); active && active->screen())
        screen = active->screen();
    const QRect area = screen->geometry();
    move(area.x() + qMax(0, (area.width() - width()) / 2),
         area.y() + qMax(0, (area.height() - height()) / 2));
}

void Form::showModal() {
    if (isVisible())
        throw Error(QStringLiteral("Cannot make a visible window modal"));
    const QPointer<QWidget> previous = QApplication::activeWindow();
    std::vector<QPointer<QWidget>> disabled;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible() && w->isEnabled()) {
            w->setEnabled(false);
            disabled.emplace_back(w);
        }
    }

    QEventLoop loop;
    m_modalLoop = &loop;
    m_closeRequested = false;
    std::vector<QPointer<Form>> &modal = Application::instance().m_modal;
    modal.emplace_back(this);
    show();
    // The show handler may already have closed the window or ended the program.
    if (!m_closeRequested && !Application::instance().terminated())
        loop.exec();
    m_modalLoop = nullptr;
    std::erase(modal, this);
    // A showing ended by terminate() skips the close handler.
    if (m_closeRequested && !Application::instance().terminated())
        guarded(m_closeHandler);
    hide();

    for (const QPointer<QWidget> &w : disabled) {
        if (w)
            w->setEnabled(true);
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
    if (this == Application::instance().mainForm())
        Application::instance().terminate();
    else
        hide();
}

// A close asked for from outside (the desktop, a key) takes the same road as close().
void Form::closeEvent(QCloseEvent *event) {
    event->ignore();
    close();
}

void Form::changeEvent(QEvent *event) {
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        Application::instance().formRestored(this);
    QWidget::changeEvent(event);
}

void Form::paintEvent(QPaintEvent *event) {
    if (this == Application::instance().mainForm())
        Application::instance().mainFormPainted();
    QWidget::paintEvent(event);
}
