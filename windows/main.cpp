#include "main.h"

#include "book.h"
#include "content/staging.h"
#include "html.h"
#include "platform/application.h"
#include "platform/browser.h"
#include "platform/hotspot.h"
#include "search.h"
#include "splash.h"
#include "work.h"

#include <QPushButton>
#include <QUrl>

Tmainf *mainf = nullptr;

Tmainf::Tmainf() : SkinnedForm(layout::mainMenu), Button1(new QPushButton(this)) {
    onShow([this] { FormShow(); });
    onClose([this] { FormClose(); });
    Timer1.onTick([this] { Timer1Timer(); });
    hotSpot("Label4")->onClick([this] { mybutton(); });
    hotSpot("Label5")->onClick([this] { ennnnn(); });
    hotSpot("Label6")->onClick([this] { Button3Click(); });
    hotSpot("Label7")->onClick([this] { Button6Click(); });
    hotSpot("Label8")->onClick([this] { Button5Click(); });
    hotSpot("Label9")->onClick([this] { Label9Click(); });
    hotSpot("Label11")->onClick([this] { Label9Click(); });
    hotSpot("Label10")->onClick([this] { Label10Click(); });
    hotSpot("Label1")->onClick([this] { Label1Click(); });

    const layout::Control &button = control("Button1");
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(button.rect);
    Button1->setText(QString::fromUtf8(button.caption));
    Button1->setAccessibleName(Button1->text());
    Button1->hide();
}

// The table of contents is loaded only once the background has been: a failure there leaves
// the work store as it was.
void Tmainf::FormShow() {
    loadBackground();
    const QString toc = QStringLiteral("x.txt");
    Form1->RichEdit1.Load(stageCopy(QStringLiteral("txt"), QStringLiteral("text1"), toc));
    deleteStaged(toc);
}

void Tmainf::FormClose() {
    splashf->show();
    splashf->Closing = true; // after the show, whose handler clears it
    splashf->Timer2.setEnabled(true);
}

void Tmainf::Timer1Timer() {
    splashf->hide();
    splashf->Timer1.setEnabled(false);
    Timer1.setEnabled(false);
}

void Tmainf::mybutton() {
    bookf->showModal();
}

void Tmainf::ennnnn() {
    searchf->showModal();
}

void Tmainf::Button3Click() {
    htmlf->openPage(1);
}

void Tmainf::Button6Click() {
    htmlf->openPage(2);
}

void Tmainf::Button5Click() {
    htmlf->openPage(3);
}

void Tmainf::Label9Click() {
    splashf->Closing = true;
    close();
}

void Tmainf::Label10Click() {
    Application::instance().minimise();
}

void Tmainf::Label1Click() {
    Browser::openOutside(QUrl(QStringLiteral("https://www.morvani.example/")));
}
