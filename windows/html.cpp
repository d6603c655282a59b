#include "html.h"

#include "platform/application.h"
#include "platform/browser.h"

Thtmlf *htmlf = nullptr;

Thtmlf::Thtmlf() : SkinnedForm(layout::html), WebBrowser1(place(new Browser(this), "WebBrowser1")) {
    setLayoutDirection(Qt::RightToLeft);
    onShow([this] { FormShow(); });
    bindCloseAndMinimise({"Label1", "Label3"}, "Label2");
}

// The page file stays while the viewer shows it and goes once the viewer has been closed.
void Thtmlf::openPage(int k) {
    useStaged(blob::pageKind, blob::pageName(k), QStringLiteral("%1.htm").arg(k),
              [this](const QString &path) {
                  WebBrowser1->navigate(path);
                  showModal();
              });
}

void Thtmlf::FormShow() {
    takeShownSize();
    loadBackground();
}
