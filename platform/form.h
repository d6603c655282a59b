// SPDX-License-Identifier: MIT
#pragma once

#include <QEventLoop>
#include <QRgb>
#include <QSize>
#include <QWidget>
#include <functional>

class Form;

// What a window tells the program around it, and the little it asks of it. The application
// object is the one host; the window knows nothing else of it.
class FormHost {
public:
    virtual bool isMainForm(const Form *form) const = 0;
    virtual bool terminated() const = 0;
    virtual void terminate() = 0;
    virtual void modalShowingBegan(Form *form) = 0;
    virtual void modalShowingEnded(Form *form) = 0;
    virtual void formRestored(Form *form) = 0;

protected:
    ~FormHost() = default;
};

// Where a window of `size` goes at its first showing: centred on `screen` (a window larger than
// the screen at its left or top edge), then moved as little as needed into `available`, the
// part of the screen that panels and docks leave free, so that no window opens partly under a
// panel or off the screen; a window larger than that part goes to its left or top edge.
QPoint firstPlace(const QRect &screen, const QRect &available, QSize size);

// A top-level window of the program: borderless, of fixed size, created hidden.
//
// A hidden window that becomes visible, however it is shown (Show(), or Qt's own show() on the
// window or through a QWidget pointer), runs the show handler first, before it is on the screen;
// the first showing then centres the window from its size at that moment, and later showings
// keep that place; a hidden window always comes back as a normal window, never minimised,
// however the program was put away and given back meanwhile. Show() also brings the window to
// the front, hidden or not. ShowModal() takes input away from the program's other visible
// windows, runs a nested message loop (timers keep ticking) and returns once the window has
// been closed and hidden; a message or error box that is open meanwhile stays enabled and above
// it, so no modal path can freeze the program behind a box; once it returns, each window it
// disabled has its focused control back. Close(), or Qt's own close(), ends a modal showing,
// its close handler running before the window is hidden; closing the main window ends the
// program.
class Form : public QWidget {
    Q_OBJECT
public:
    Form();

    static void setHost(FormHost *host) { s_host = host; }

    void SetClientSize(QSize size);
    void SetStayOnTop(bool onTop);
    void SetColour(QRgb colour);
    // What the window is for, told to a screen reader with the program's title.
    void SetPurpose(const QString &purpose) { m_purpose = purpose; }
    const QString &purpose() const { return m_purpose; }

    void onShow(std::function<void()> handler) { m_showHandler = std::move(handler); }
    void onClose(std::function<void()> handler) { m_closeHandler = std::move(handler); }

    void Show();
    void setVisible(bool visible) override;
    // Throws the internal error "Cannot make a visible window modal" when the window is visible.
    void ShowModal();
    void Close();

    bool isShownModally() const { return m_modalLoop != nullptr; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void centre();

    static inline FormHost *s_host = nullptr;

    std::function<void()> m_showHandler;
    std::function<void()> m_closeHandler;
    QEventLoop *m_modalLoop = nullptr;
    bool m_closeRequested = false;
    bool m_placed = false;
    QString m_purpose;
};
