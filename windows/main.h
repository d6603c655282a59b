#pragma once

#include "platform/timer.h"
#include "skin.h"

class QPushButton;

// The main menu: the reader, the search, the three information pages, minimise and exit.
// Leaving it, whatever closed it, starts the end of the program.
class Tmainf : public SkinnedForm {
    Q_OBJECT
public:
    Tmainf();

    PeriodicTimer Timer1{100}; // the hide delay: hides the splash once the menu is up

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
};

extern Tmainf *mainf;
