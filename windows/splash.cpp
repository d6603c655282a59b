// SPDX-License-Identifier: MIT
#include "splash.h"

#include "platform/application.h"
#include "platform/picture.h"

Tsplashf *splashf = nullptr;

Tsplashf::Tsplashf() : SkinnedForm(layout::splash) {
    onShow([this] { FormShow(); });
    Timer1.onTick([this] { Timer1Timer(); });
    Timer2.onTick([this] { Timer2Timer(); });
    Image1->onClick([this] { Image1Click(); });
    // Hidden below the menu for most of a run, the splash keeps its picture's file, not its
    // pixels, until it comes back at the exit.
    Image1->setKeepsFile(true);
}

// The flag and the delay come before the picture, so a picture that fails to load does not
// stop the sequence.
void Tsplashf::FormShow() {
    Closing = false;
    Timer1.setEnabled(true);
    loadBackground();
}

void Tsplashf::menuIsUp() {
    hide();
    Image1->letGo();
    Timer1.setEnabled(false);
}

void Tsplashf::menuLeft() {
    Show();
    Closing = true; // after the show, whose handler clears it
    Timer2.setEnabled(true);
}

// The splash delay has run out: the menu opens, and the splash goes once it is up. The splash
// delay stays on here: the menu, once up, switches it off. While the windows after the splash
// are still being made (a box of theirs is up, and its loop delivers this tick), there is no
// menu yet: the delay ticks again.
void Tsplashf::Timer1Timer() {
    if (m_windowsMade)
        mainf->showAfterSplash();
}

// The exit delay has run out: the program ends.
void Tsplashf::Timer2Timer() {
    Timer2.setEnabled(false);
    Application::instance().terminate();
}

// Before the menu, a click opens it at once and the splash stays beneath it; after the menu, a
// click ends the program.
void Tsplashf::Image1Click() {
    if (Closing) {
        Application::instance().terminate();
        return;
    }
    if (!m_windowsMade)
        return;
    Timer1.setEnabled(false);
    mainf->ShowModal();
}
