// SPDX-License-Identifier: MIT
#include "main.h"

#include "book.h"
#include "content/staging.h"
#include "html.h"
#include "platform/application.h"
#include "platform/browser.h"
#include "platform/guard.h"
#include "platform/notice.h"
#include "platform/hotspot.h"
#include "print/print.h"
#include "search.h"
#include "work.h"

#include <QPushButton>
#include <QRect>
#include <QUrl>

Tmainf *mainf = nullptr;

Tmainf::Tmainf()
    : SkinnedForm(layout::mainMenu), notice(new Notice(this, QRect(24, 452, 500, 26))),
      Button1(place(new QPushButton(this), "Button1")) {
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
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void Tmainf::showAfterSplash() {
    Timer1.setEnabled(true);
    ShowModal();
}

// The background, then the table of contents into the work store, so that the search and the
// print the menu opens count the chapters; a failing background leaves the store as it was.
void Tmainf::FormShow() {
    loadBackground();
    const StagedUse contents(staged::contentsForMenu());
    Form1->contents.LoadFromData(contents.bytes());
}

// Leaving the menu, whatever closed it, starts the end of the program.
void Tmainf::FormClose() {
    if (m_sequence)
        m_sequence->menuLeft();
}

// The hide delay has run out: the menu is up, and the splash goes.
void Tmainf::Timer1Timer() {
    if (m_sequence)
        m_sequence->menuIsUp();
    Timer1.setEnabled(false);
}

// "فهرس الكتاب": the reader.
void Tmainf::mybutton() {
    bookf->ShowModal();
}

// "البحث في الكتاب": the whole-book search.
void Tmainf::ennnnn() {
    searchf->ShowModal();
}

// "عن الكتاب": information page 1.
void Tmainf::Button3Click() {
    htmlf->openPage(1);
}

// "عن المؤلف": information page 2.
void Tmainf::Button6Click() {
    htmlf->openPage(2);
}

// "عن الناشر": information page 3.
void Tmainf::Button5Click() {
    htmlf->openPage(3);
}

// Close and exit: the user leaves the menu, and with it the program.
void Tmainf::Label9Click() {
    if (m_sequence)
        m_sequence->userLeaves();
    Close();
}

// Minimise: the whole program goes to the task bar.
void Tmainf::Label10Click() {
    Application::instance().minimise();
}

// The hidden link to the publisher: its web site in the desktop's browser.
void Tmainf::Label1Click() {
    Browser::openOutside(QUrl(QStringLiteral("https://www.morvani.example/")));
}

// The hidden print button: the whole book, one job per chapter in chapter order; each
// chapter's job has ended before the next chapter is staged. The default printer is looked up
// at the first chapter and serves them all. Once the spooler has taken the last job, the menu
// says so, once for the book.
void Tmainf::Button1Click() {
    ensureScratchDirectory(); // even for a book of no chapters
    const int count = Form1->contents.count();
    DefaultPrinterJobs printer;
    for (int n = 1; n <= count; ++n) {
        const StagedUse chapter(staged::chapterToShow(n));
        if (!printer.print(Form1->loadPrintChapter(chapter.bytes()), QStringLiteral("print")))
            return; // the program is ending
    }
    if (count > 0)
        notice->say(QStringLiteral("أُرسل الكتاب إلى الطابعة ") + printer.printerName());
}
