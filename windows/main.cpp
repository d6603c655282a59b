#include "main.h"

#include "book.h"
#include "content/staging.h"
#include "html.h"
#include "platform/application.h"
#include "platform/browser.h"
#include "platform/guard.h"
#include "platform/hotspot.h"
#include "print/print.h"
#include "search.h"
#include "splash.h"
#include "work.h"

#include <QPushButton>
#include <QUrl>

Tmainf *mainf = nullptr;

Tmainf::Tmainf() : SkinnedForm(layout::mainMenu), Button1(place(new QPushButton(this), "Button1")) {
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

    Button1->setText(QString::fromUtf8(control("Button1").caption));
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
}

// The table of contents is loaded only once the background has been: a failure there leaves
// the work store as it was.
void Tmainf::FormShow() {
    loadBackground();
    useStaged(blob::contentsKind, blob::contentsName, QStringLiteral("x.txt"),
              [](const QString &path) { Form1->RichEdit1.Load(path); });
}

void Tmainf::FormClose() {
    splashf->beginExitPhase();
}

void Tmainf::Timer1Timer() {
    splashf->endSplashPhase();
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
    splashf->markClosing();
    close();
}

void Tmainf::Label10Click() {
    Application::instance().minimise();
}

void Tmainf::Label1Click() {
    Browser::openOutside(QUrl(QStringLiteral("https://www.morvani.example/")));
}

// The whole book, one job per chapter in chapter order; each chapter's job has ended before
// the next chapter is staged.
void Tmainf::Button1Click() {
    ensureScratchDirectory(); // even for a book of no chapters
    const int count = Form1->RichEdit1.Count();
    for (int n = 1; n <= count; ++n) {
        useStagedChapter(n, [](const QString &path) {
            printRichText(Form1->loadPrintChapter(path), QStringLiteral("print"));
        });
    }
}
