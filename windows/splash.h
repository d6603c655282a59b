// SPDX-License-Identifier: MIT
#pragma once

#include "main.h"
#include "platform/timer.h"
#include "skin.h"

// The splash picture, the program's main window. It opens the main menu when its delay has run
// out or its picture is clicked, and it is shown again for a moment when the program ends: it
// drives the sequence the main menu belongs to.
class Tsplashf : public SkinnedForm, public MenuSequence {
    Q_OBJECT
public:
    Tsplashf();

    // The menu is up: the splash goes and its delay with it.
    void menuIsUp() override;
    // The user asked to leave: a click on the splash from now on ends the program.
    void userLeaves() override { Closing = true; }
    // The menu has been left: the splash shows again, and the exit delay runs.
    void menuLeft() override;
    // The other windows are made: from now on the delay and a click open the menu.
    void windowsMade() { m_windowsMade = true; }

    bool Closing = false;       // set once the main menu has been left
    PeriodicTimer Timer1{3000}; // the splash delay: opens the main menu
    PeriodicTimer Timer2{1500}; // the exit delay: ends the program

private:
    void FormShow();
    void Timer1Timer();
    void Timer2Timer();
    void Image1Click();

    bool m_windowsMade = false;
};

extern Tsplashf *splashf;
