#pragma once

#include <QWidget>

class QWebEngineView;

// The embedded web browser. Starting its engine costs more than everything else the program
// does before its first picture is on screen, so the engine's view is made by start(), which the
// owner calls once that picture is up, or at the latest by the first navigation.
//
// The engine runs in its sandbox, except when the program runs as root, where the sandbox
// cannot work and the engine would not start at all.
class Browser : public QWidget {
    Q_OBJECT
public:
    explicit Browser(QWidget *parent, const QRect &rect);

    void start();
    // Asks the browser to show a local HTML file; the page loads on its own, later.
    void navigate(const QString &file);

    bool started() const { return m_view != nullptr; }

private:
    QWebEngineView *m_view = nullptr;
};
