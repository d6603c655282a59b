// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "form.h"

// The application object: the title, the program's windows in the order they were created (the
// first is the main window), the message loop and its end, and minimising the whole program.
// There is one at a time; the windows reach it through instance().
class Application : private FormHost {
public:
    Application();
    ~Application(); // destroys the windows still alive, the last created first
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    static Application &instance();

    // The title of every window and the caption of the message boxes.
    void setTitle(const QString &title);
    const QString &title() const { return m_title; }
    // The caption of a window of the program's other than its forms: "TITLE — what".
    QString captionFor(const QString &what) const;

    // Creates the program's windows through createWindows, runs the message loop and destroys
    // the windows in reverse order of creation. Returns the process's exit code: 0, or 1 when a
    // window object could not be built, which is reported before any window has been shown.
    // With createOnScreen, the main window is shown before the rest is made through it: once the
    // main window's first painting has gone to the screen, or at the first press of a key or a
    // button, or half a second after the showing, whichever comes first. A window that cannot
    // be built then is reported the same way, and the program ends with 1.
    int exec(const std::function<void(Application &)> &createWindows,
             const std::function<void(Application &)> &createOnScreen = {});

    // Creates a window of class T, hidden, and points ref at it until it is destroyed.
    template <class T> void createForm(T *&ref) {
        auto form = std::make_unique<T>();
        ref = form.get();
        adopt(std::move(form), [&ref] { ref = nullptr; });
    }
    Form *mainForm() const;

    // Makes every message loop end, the nested ones included, once the handler now running has
    // returned. Nothing can veto it; a loop started afterwards returns at once.
    void terminate() override;
    bool terminated() const override { return m_terminated; }

    // Puts every visible window of the program away at once. Restoring any of them brings back
    // all the others too. Modal showings and timers go on untouched.
    void minimise();

private:
    void adopt(std::unique_ptr<Form> form, std::function<void()> forget);
    bool create(const std::function<void(Application &)> &createWindows);
    void destroyForms();

    bool isMainForm(const Form *form) const override { return form == mainForm(); }
    void modalShowingBegan(Form *form) override { m_modal.emplace_back(form); }
    void modalShowingEnded(Form *form) override { std::erase(m_modal, form); }
    void formRestored(Form *form) override;

    struct Window {
        std::unique_ptr<Form> form;
        std::function<void()> forget;
    };
    QString m_title;
    std::vector<Window> m_forms;
    std::vector<QPointer<Form>> m_minimised;
    std::vector<QPointer<Form>> m_modal; // the windows shown modally, the innermost last
    bool m_terminated = false;
    int m_exitCode = 0;
};
