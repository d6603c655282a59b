#pragma once

#include <QWidget>

// The embedded web browser, at its rectangle in the window.
//
// Its engine is large and slow to start: linked into the program it would also make Qt set up
// a shared OpenGL context before the first window could show, which alone costs more than
// everything else the program does before its first picture. So the engine lives in a module of
// its own, carried inside the program, which start() loads (after making the shared context)
// and the first navigation loads at the latest. The owner calls start() once its first picture
// is up.
//
// The engine runs in its sandbox, except when the program runs as root, where the sandbox
// cannot work and the engine would not start at all.
class Browser : public QWidget {
    Q_OBJECT
public:
    Browser(QWidget *parent, const QRect &rect);

    // Throws when the engine's module cannot be loaded.
    void start();
    // Asks the browser to show a local HTML file; the page loads on its own, later.
    void navigate(const QString &file);

    bool started() const { return m_view != nullptr; }

private:
    QWidget *m_view = nullptr;
};
