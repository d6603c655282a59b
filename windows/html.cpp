// SPDX-License-Identifier: MIT
#include "html.h"

#include "book.h"
#include "content/blobnames.h"
#include "content/staging.h"
#include "platform/browser.h"

Thtmlf *htmlf = nullptr;

Thtmlf::Thtmlf() : SkinnedForm(layout::html), WebBrowser1(place(new Browser(this), "WebBrowser1")) {
    setLayoutDirection(Qt::RightToLeft);
    onShow([this] { FormShow(); });
    bindCloseAndMinimise({"Label1", "Label3"}, "Label2");
    WebBrowser1->routeScheme(blob::programLinkScheme, [this](const QUrl &url) { followLink(url); });
}

// The page file stays while the viewer shows it and goes once the viewer has been closed. The
// viewer shows the page as read back, and the files beside it as read through the directory
// held, never by their path.
void Thtmlf::openPage(int k) {
    const StagedUse page(staged::page(k));
    WebBrowser1->navigate(page.file(), page.bytes(), readStaged);
    ShowModal();
}

void Thtmlf::FormShow() {
    takeShownSize();
    loadBackground();
}

// A page's link to a place of the program: the reader's table of contents opens above the
// page, which shows again once the reader is closed.
void Thtmlf::followLink(const QUrl &url) {
    if (url == QUrl(blob::contentsLink))
        bookf->showContents();
}
