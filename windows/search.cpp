#include "search.h"

#include "book.h"
#include "content/staging.h"
#include "platform/edit.h"
#include "platform/hotspot.h"
#include "platform/listbox.h"
#include "platform/messages.h"
#include "richtext/control/richedit.h"
#include "work.h"

Tsearchf *searchf = nullptr;
std::array<QString, chapterTitleCount> ChapterTitles;
std::array<Tser_table, searchHitCount> SearchHits;

namespace {

constexpr int resultRowHeight = 13;
constexpr int spacesBeforeTitle = 21;

QString chapterTitle(int n) {
    return n >= 1 && n <= chapterTitleCount ? ChapterTitles[n - 1] : QString();
}

} // namespace

QString noSearchResults() {
    return QStringLiteral("ليس هناك نتائج للبحث");
}

Tsearchf::Tsearchf()
    : SkinnedForm(layout::search), Edit1(place(new Edit(this), "Edit1")),
      ListBox1(place(new ListBox(this, resultRowHeight), "ListBox1")),
      RichEdit1(place(new RichEdit(this), "RichEdit1")),
      m_keyPreview(this, [this](int key) { FormKeyDown(key); }) {
    ListBox1->setLayoutDirection(Qt::RightToLeft);
    ListBox1->onDblClick([this] { ListBox1DblClick(); });
    RichEdit1->setPlainText(QStringLiteral("RichEdit1"));
    setTabOrder(Edit1, ListBox1);

    onShow([this] { FormShow(); });
    bindCloseAndMinimise({"Label1"}, "Label2");
    hotSpot("Label4")->onClick([this] { Button1Click(); });
}

// The find box, the result list and the hits stay as the last search left them.
void Tsearchf::FormShow() {
    loadBackground();
    const int count = Form1->RichEdit1.Count();
    for (int i = 0; i < count && i < chapterTitleCount; ++i)
        ChapterTitles[i] = Form1->RichEdit1.Line(i);
}

void Tsearchf::FormKeyDown(int key) {
    if (isEnter(key))
        Button1Click();
}

// Each chapter in turn is staged to 5.rtf, which keeps the last one, and loaded into the
// buffer; every hit in it, each find starting at the end of the one before, becomes a record
// and a row. A hit past the table's end stops the search, and the user is told.
void Tsearchf::Button1Click() {
    ListBox1->clear();
    ensureScratchDirectory();
    int hits = 0;
    const int count = Form1->RichEdit1.Count();
    for (int n = 1; n <= count; ++n) {
        const QString title = chapterTitle(n);
        RichEdit1->LoadFromFile(stageChapter(n));
        RichEdit1->SetSelStart(0);
        RichEdit1->SetSelLength(0);
        int start = 0;
        FindResult found =
            RichEdit1->FindText(Edit1->text(), start, RichEdit1->TextLength() - start);
        while (found.start != -1) {
            if (hits == searchHitCount) {
                showMessage(QStringLiteral("تجاوزت النتائج %1 نتيجة، فلم يُعرض منها إلا أول %1.")
                                .arg(searchHitCount));
                return;
            }
            ++hits;
            RichEdit1->SetSelStart(found.start);
            RichEdit1->SetSelLength(found.length);
            SearchHits[hits - 1] = {RichEdit1->SelStart(), RichEdit1->SelLength(), n, title};
            start = RichEdit1->SelStart() + RichEdit1->SelLength();
            found = RichEdit1->FindText(Edit1->text(), start, RichEdit1->TextLength() - start);
            ListBox1->add(Edit1->text() + QString(spacesBeforeTitle, QLatin1Char(' ')) + title);
        }
    }
    if (hits == 0)
        showMessage(noSearchResults());
}

// Opens the hit of the selected row in the reader, beside this window. The chapter is staged
// (the file made anew before the chapter is looked up) and kept, and loaded into the reader's
// text view with the caret at the hit; the reader's show then selects the hit. A reader that is
// up already is brought to the front and takes the new hit the same way.
void Tsearchf::ListBox1DblClick() {
    const int r = ListBox1->ItemIndex();
    if (r < 0 || r >= searchHitCount)
        return;
    bookf->RichEdit1->LoadFromFile(stageChapter(SearchHits[r].HitChapter));
    HitStart = SearchHits[r].HitStart;
    HitLength = SearchHits[r].HitLength;
    HitChapter = SearchHits[r].HitChapter;
    bookf->RichEdit1->SetSelStart(HitStart);
    const bool wasUp = bookf->isVisible();
    bookf->show();
    if (wasUp)
        bookf->applyHandOff();
}
