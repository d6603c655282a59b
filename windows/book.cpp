#include "book.h"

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
    : SkinnedForm(layout::book), ListBox1(place(new ListBox(this, chapterRowHeight), "ListBox1")),
      RichEdit1(place(new RichEdit(this), "RichEdit1")) {
    ListBox1->setLayoutDirection(Qt::RightToLeft);
    QPalette p = ListBox1->palette();
    p.setColor(QPalette::Base, QColor::fromRgb(layout::paper));
    ListBox1->setPalette(p);

    onShow([this] { FormShow(); });
    bindCloseAndMinimise({"Label1", "Label3"}, "Label2");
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
    useStaged(blob::contentsKind, blob::contentsName, QStringLiteral("1.txt"),
              [](const QString &path) { Form1->RichEdit1.Load(path); });
    for (int i = 0; i < Form1->RichEdit1.Count(); ++i)
        ListBox1->add(Form1->RichEdit1.Line(i));
}

void Tbookf::FormShow() {
    takeShownSize();
    loadBackground();
}

// Prints the whole chapter the text view holds, whatever is selected.
void Tbookf::Label5Click() {
    printRichText(*RichEdit1, QStringLiteral("print"));
}
