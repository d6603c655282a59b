#include "html.h"

#include "content/staging.h"
#include "platform/application.h"
#include "platform/browser.h"
#include "platform/hotspot.h"

Thtmlf *htmlf = nullptr;

Thtmlf::Thtmlf()
    : SkinnedForm(layout::html), WebBrowser1(new Browser(this, control("WebBrowser1").rect)) {
    setLayoutDirection(Qt::RightToLeft);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setAccessibleName(QString::fromUtf8(control("WebBrowser1").caption));
    onShow([this] { FormShow(); });
    hotSpot("Label1")->onClick([this] { Label1Click(); });
    hotSpot("Label3")->onClick([this] { Label1Click(); });
    hotSpot("Label2")->onClick([this] { Label2Click(); });
}

void Thtmlf::openPage(int k) {
    const QString page = QStringLiteral("%1.htm").arg(k);
    ensureScratchDirectory();
    WebBrowser1->navigate(stageCopy(QStringLiteral("htm"), QStringLiteral("first%1").arg(k), page));
    showModal();
    deleteStaged(page);
}

void Thtmlf::FormShow() {
    takeShownSize();
    loadBackground();
}

void Thtmlf::Label1Click() {
    close();
}

void Thtmlf::Label2Click() {
    Application::instance().minimise();
}
