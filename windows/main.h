// SPDX-License-Identifier: MIT
#pragma once

#include "platform/timer.h"
#include "skin.h"

class Notice;
class QPushButton;

// The start-and-exit sequence the menu belongs to (the splash, which drives it): told when the
// menu is up, when the user asks to leave, and when the menu has been left.
class MenuSequence {
public:
    virtual void menuIsUp() = 0;
    virtual void userLeaves() = 0;
    virtual void menuLeft() = 0;

protected:
    ~MenuSequence() = default;
};

// The main menu: the reader, the search, the three information pages, minimise and exit.
// Leaving it, whatever closed it, starts the end of the program.
class Tmainf : public SkinnedForm {
    Q_OBJECT
public:
    Tmainf();

    void belongTo(MenuSequence &sequence) { m_sequence = &sequence; }
    // Shows the menu modally with its hide delay running, which tells the sequence, once the
    // menu is up, to take the splash away.
    void showAfterSplash();

    PeriodicTimer Timer1{100}; // the hide delay: tells the sequence the menu is up
    Notice *const notice;      // the quiet line at the menu's foot: the book sent says so there

private:
    void FormShow();
    void FormClose();
    void Timer1Timer();
    void mybutton();
    void ennnnn();
    void Button3Click();
    void Button6Click();
    void Button5Click();
    void Label9Click();
    void Label10Click();
    void Label1Click();
    void Button1Click();

    QPushButton *const Button1; // hidden: the whole-book print
    MenuSequence *m_sequence = nullptr;
};

extern Tmainf *mainf;
