#include "book.h"

#include "content/staging.h"
#include "platform/application.h"
#include "platform/guard.h"
#include "platform/hotspot.h"
#include "platform/listbox.h"
#include "print/print.h"
#include "richtext/richedit.h"
#include "work.h"

Tbookf *bookf = nullptr;

namespace {
constexpr int chapterRowHeight = 13;
}

Tbookf::Tbookf()
    : SkinnedForm(layout::book),
      ListBox1(new ListBox(this, control("ListBox1").rect, chapterRowHeight)),
      RichEdit1(new RichEdit(this)) {
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(control("RichEdit1").rect);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QString::fromUtf8(control("ListBox1").caption));
    ListBox1->setLayoutDirection(Qt::RightToLeft);
    QPalette p = ListBox1->palette();
    p.setColor(QPalette::Base, QColor::fromRgb(layout::paper));
    ListBox1->setPalette(p);

    onShow([this] { FormShow(); });
    hotSpot("Label1")->onClick([this] { Label1Click(); });
    hotSpot("Label3")->onClick([this] { Label1Click(); });
    hotSpot("Label2")->onClick([this] { Label2Click(); });
    hotSpot("Label5")->onClick([this] { Label5Click(); });

    // The creation handler: an error in it is shown and the window is created all the same.
    guarded([this] { FormCreate(); });
}

void Tbookf::FormCreate() {
    fillChapterList();
}

// The chapter titles go into the work store and from there, in order, into the list.
void Tbookf::fillChapterList() {
    ListBox1->clear();
    ensureScratchDirectory();
    const QString toc = QStringLiteral("1.txt");
    Form1->RichEdit1.Load(stageCopy(QStringLiteral("txt"), QStringLiteral("text1"), toc));
    for (int i = 0; i < Form1->RichEdit1.Count(); ++i)
        ListBox1->add(Form1->RichEdit1.Line(i));
    deleteStaged(toc);
}

void Tbookf::FormShow() {
    takeShownSize();
    loadBackground();
}

void Tbookf::Label1Click() {
    close();
}

void Tbookf::Label2Click() {
    Application::instance().minimise();
}

// Prints the whole chapter the text view holds, whatever is selected.
void Tbookf::Label5Click() {
    printRichText(*RichEdit1, QStringLiteral("print"));
}
