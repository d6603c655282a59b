// SPDX-License-Identifier: MIT
#pragma once

#include "skin.h"

class Browser;
class QUrl;

// The information-page viewer: one of the book's three HTML pages in the embedded browser.
class Thtmlf : public SkinnedForm {
    Q_OBJECT
public:
    Thtmlf();

    // Stages page k (1 to 3), shows it modally and removes the staged page once the viewer has
    // been closed.
    void openPage(int k);

    Browser *const WebBrowser1;

private:
    void FormShow();
    void followLink(const QUrl &url);
};

extern Thtmlf *htmlf;
