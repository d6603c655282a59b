// SPDX-License-Identifier: MIT
#include "search.h"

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

Tsearchf::Tsearchf()
    : SkinnedForm(layout::search), Edit1(place(new Edit(this), "Edit1")),
      ListBox1(place(new ListBox(this, resultRowHeight), "ListBox1")),
      RichEdit1(place(new RichEdit(this), "RichEdit1")),
      m_keyPreview(this, [this](int key) { FormKeyDown(key); }) {
    ListBox1->setLayoutDirection(Qt::RightToLeft);
    ListBox1->onDblClick([this] { ListBox1DblClick(); });
    RichEdit1->SetText(QStringLiteral("RichEdit1"));
    setTabOrder(Edit1, ListBox1);

    onShow([this] { FormShow(); });
    bindCloseAndMinimise({"Label1"}, "Label2");
    hotSpot("Label4")->onClick([this] { Button1Click(); });
}

// The chapter titles are taken afresh from the work store; the find box, the result list and
// the hits stay as the last search left them.
void Tsearchf::FormShow() {
    loadBackground();
    const int count = Form1->contents.count();
    for (int i = 0; i < count && i < chapterTitleCount; ++i)
        ChapterTitles[i] = Form1->contents.line(i);
}

// Enter searches the book, as the search button does.
void Tsearchf::FormKeyDown(int key) {
    if (isEnter(key))
        searchTheBook();
}

// The search button.
void Tsearchf::Button1Click() {
    searchTheBook();
}

// Each chapter in turn is staged to the chapter file, which keeps the last one, and loaded
// into the buffer; every hit in it, each find starting at the end of the one before, becomes a
// record and a row. A hit past the table's end stops the search, and the user is told.
void Tsearchf::searchTheBook() {
    ListBox1->Clear();
    ensureScratchDirectory(); // once, before the first chapter
    int hits = 0;
    const int count = Form1->contents.count();
    for (int n = 1; n <= count; ++n) {
        const QString title = chapterTitle(n);
        const StagedUse chapter(staged::chapterKept(n));
        RichEdit1->LoadFromFile(chapter.path());
        RichEdit1->SetSelStart(0);
        RichEdit1->SetSelLength(0);
        int start = 0;
        FindResult found =
            RichEdit1->FindText(Edit1->Text(), start, RichEdit1->TextLength() - start);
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
            found = RichEdit1->FindText(Edit1->Text(), start, RichEdit1->TextLength() - start);
            ListBox1->Add(Edit1->Text() + QString(spacesBeforeTitle, QLatin1Char(' ')) + title);
        }
    }
    if (hits == 0)
        showMessage(noSearchResults());
}

// Opens the hit of the selected row in the reader, beside this window: the reader loads the
// hit's chapter with the caret at the hit; once it has, the hit is the one opened last, and the
// reader shows with it selected. A hit whose chapter fails to load leaves the last hit as it was.
void Tsearchf::ListBox1DblClick() {
    const int r = ListBox1->ItemIndex();
    if (r < 0 || r >= searchHitCount)
        return;
    const HitHandOff hit{SearchHits[r].HitStart, SearchHits[r].HitLength, SearchHits[r].HitChapter};
    bookf->loadHit(hit);
    m_lastHit = hit;
    bookf->showLastHit();
}
