// SPDX-License-Identifier: MIT
#include "windowset.h"

#include "book.h"
#include "html.h"
#include "main.h"
#include "platform/application.h"
#include "platform/picture.h"
#include "search.h"
#include "splash.h"
#include "work.h"

// Makes the windows and wires them by running both steps in turn, the splash first.
void createWindows(Application &app, ReaderStart start) {
    createSplash(app);
    createAfterSplash(app, start);
}

// The splash's one button is the picture of the book's cover, named by its title.
void createSplash(Application &app) {
    app.createForm(splashf);
    splashf->Image1->setAccessibleName(app.title());
}

void createAfterSplash(Application &app, ReaderStart start) {
    app.createForm(Form1);
    app.createForm(bookf);
    app.createForm(htmlf);
    app.createForm(mainf);
    app.createForm(searchf);
    mainf->belongTo(*splashf);
    bookf->takeHitsFrom(*searchf);
    if (start == ReaderStart::Fresh)
        bookf->startFresh();
    splashf->windowsMade();
}
