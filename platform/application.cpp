// SPDX-License-Identifier: MIT
#include "application.h"

#include "firstshowing.h"
#include "guard.h"
#include "messages.h"

#include <QApplication>
#include <cstdio>

namespace {
Application *current = nullptr;
}

Application::Application() {
    Q_ASSERT(!current);
    current = this;
    Form::setHost(this);
    // Windows come and go by showing and hiding; only terminate() ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

Application::~Application() {
    destroyForms();
    Form::setHost(nullptr);
    current = nullptr;
}

Application &Application::instance() {
    Q_ASSERT(current);
    return *current;
}

void Application::setTitle(const QString &title) {
    m_title = title;
    setBoxCaption(title);
    for (Window &w : m_forms)
        w.form->setWindowTitle(title);
}

QString Application::captionFor(const QString &what) const {
    return what.isEmpty() ? m_title : QStringLiteral("%1 — %2").arg(m_title, what);
}

int Application::exec(const std::function<void(Application &)> &createWindows,
                      const std::function<void(Application &)> &createOnScreen) {
    if (!create(createWindows))
        return 1;
    // A terminate() that came while the windows were being made (a signal during a box of
    // theirs) stands: nothing is shown and the loop is not started. One during the main
    // window's showing (its show handler's box) ends the loop before it starts.
    Form *main = m_terminated ? nullptr : mainForm();
    if (main && createOnScreen)
        whenOnScreen(*main, [this, &createOnScreen] {
            if (!m_terminated && !create(createOnScreen)) {
                m_exitCode = 1;
                terminate();
            }
        });
    if (main)
        main->Show();
    if (!m_terminated)
        QApplication::exec();
    destroyForms();
    return m_exitCode;
}

// On failure the windows made so far go before the error box is shown.
bool Application::create(const std::function<void(Application &)> &createWindows) {
    try {
        createWindows(*this);
        return true;
    } catch (const std::exception &e) {
        const QString message = errorMessage(e);
        std::fprintf(stderr, "%s: %s\n", qPrintable(m_title), qPrintable(message));
        destroyForms();
        showErrorBox(message);
        return false;
    }
}

void Application::adopt(std::unique_ptr<Form> form, std::function<void()> forget) {
    form->setWindowTitle(m_title);
    m_forms.push_back({std::move(form), std::move(forget)});
}

Form *Application::mainForm() const {
    return m_forms.empty() ? nullptr : m_forms.front().form.get();
}

void Application::terminate() {
    m_terminated = true;
    QApplication::exit(0);
}

void Application::minimise() {
    m_minimised.clear();
    for (Window &w : m_forms) {
        if (w.form->isVisible() && !w.form->isMinimized()) {
            m_minimised.emplace_back(w.form.get());
            w.form->showMinimized();
        }
    }
}

void Application::formRestored(Form *form) {
    bool ours = false;
    for (const QPointer<Form> &f : m_minimised)
        ours = ours || f == form;
    if (!ours)
        return;
    const std::vector<QPointer<Form>> windows = std::move(m_minimised);
    m_minimised.clear();
    // A window closed meanwhile stays closed.
    for (const QPointer<Form> &f : windows) {
        if (f && f->isVisible() && f->isMinimized())
            f->showNormal();
    }
    // Whichever window the desktop gave back first, the modal ones end on top, the innermost
    // uppermost.
    for (const QPointer<Form> &f : m_modal) {
        if (f)
            f->raise();
    }
}

void Application::destroyForms() {
    m_minimised.clear();
    while (!m_forms.empty()) {
        Window w = std::move(m_forms.back());
        m_forms.pop_back();
        w.form.reset();
        w.forget();
    }
}
