// SPDX-License-Identifier: MIT
#include "search.h"

#include "content/staging.h"
#include "hitwalk.h"
#include "placement.h"
#include "platform/edit.h"
#include "platform/guard.h"
#include "platform/hotspot.h"
#include "platform/listbox.h"
#include "platform/messages.h"
#include "richtext/control/richedit.h"
#include "work.h"

#include <QHelpEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QToolTip>

Tsearchf *searchf = nullptr;
QStringList ChapterTitles;
std::array<Tser_table, searchHitCount> SearchHits;

namespace {

constexpr int resultRowHeight = 13;
constexpr int spacesBeforeTitle = 21;
constexpr int stripReach = 36; // the excerpt in the window's strip, either side of the hit
constexpr int tipReach = 200;  // the excerpt in the tooltip

QLabel *statusStrip(QWidget *parent, Qt::Alignment align) {
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setLayoutDirection(Qt::RightToLeft);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_NoMousePropagation); // a control: no drag starts on it
    return label;
}

// The tooltip of a row of the result list: the row's excerpt.
class ExcerptTips : public QObject {
public:
    ExcerptTips(ListBox *list, std::function<QString(int row)> tip)
        : QObject(list), m_list(list), m_tip(std::move(tip)) {
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::ToolTip)
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        const int row = m_list->row(m_list->itemAt(help->pos()));
        if (row < 0)
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), m_tip(row), m_list);
        return true;
    }

private:
    ListBox *const m_list;
    std::function<QString(int row)> m_tip;
};

QString chapterTitle(int n) {
    return n >= 1 && n <= ChapterTitles.size() ? ChapterTitles[n - 1] : QString();
}

} // namespace

Tsearchf::Tsearchf()
    : SkinnedForm(layout::search), Edit1(place(new Edit(this), "Edit1")),
      ListBox1(place(new ListBox(this, resultRowHeight), "ListBox1")),
      RichEdit1(place(new RichEdit(this), "RichEdit1")),
      Label5(place(statusStrip(this, Qt::AlignHCenter), "Label5")),
      Label6(place(statusStrip(this, Qt::AlignRight | Qt::AlignAbsolute), "Label6")),
      m_keyPreview(this, [this](int key) { FormKeyDown(key); }) {
    ListBox1->setLayoutDirection(Qt::RightToLeft);
    ListBox1->onDblClick([this] { ListBox1DblClick(); });
    // The row under the pointer, or the one selected, shows its sentence in the strip; the
    // tooltip shows it whole.
    ListBox1->setMouseTracking(true);
    connectGuarded(ListBox1, &QListWidget::itemEntered, this,
                   [this](QListWidgetItem *item) { showExcerpt(ListBox1->row(item)); });
    connectGuarded(ListBox1, &QListWidget::currentRowChanged, this,
                   [this](int row) { showExcerpt(row); });
    new ExcerptTips(ListBox1, [this](int row) { return excerptHtml(excerpt(row, tipReach)); });
    RichEdit1->SetText(QStringLiteral("RichEdit1"));

    onShow([this] { FormShow(); });
    bindCloseAndMinimise({"Label1"}, "Label2");
    hotSpot("Label4")->onClick([this] { Button1Click(); });
}

// The chapter titles are taken afresh from the work store; the find box, the result list and
// the hits stay as the last search left them.
void Tsearchf::FormShow() {
    loadBackground();
    ChapterTitles.clear();
    for (int i = 0; i < Form1->contents.count(); ++i)
        ChapterTitles << Form1->contents.line(i);
}

// Enter opens the selected hit when the result list has the focus and a row is selected;
// anywhere else it searches the book, as the search button does.
void Tsearchf::FormKeyDown(int key) {
    if (!isEnter(key))
        return;
    if (ListBox1->hasFocus() && ListBox1->ItemIndex() >= 0)
        ListBox1DblClick();
    else
        searchTheBook();
}

// The search button.
void Tsearchf::Button1Click() {
    searchTheBook();
}

// Each chapter in turn is staged to the chapter file, which keeps the last one, and loaded
// into the buffer; every hit in it, each find starting at the end of the one before, becomes a
// record and a row. A hit past the table's end stops the search, and the user is told. The
// chapter's text is kept for the rows' excerpts. However the run ends, the window then shows
// its count and the reader offers its walk while there are rows.
void Tsearchf::searchTheBook() {
    ListBox1->Clear();
    Label5->clear();
    Label6->clear();
    ensureScratchDirectory(); // once, before the first chapter
    int hits = 0;
    int chapters = 0;
    const auto ended = qScopeGuard([&] {
        if (hits > 0)
            Label5->setText(hitCountText(hits, chapters).toHtmlEscaped());
        bookf->offerHitWalk(ListBox1->count() > 0);
    });
    const int count = Form1->contents.count();
    m_chapterTexts.clear();
    for (int n = 1; n <= count; ++n) {
        const QString title = chapterTitle(n);
        const StagedUse chapter(staged::chapterKept(n));
        RichEdit1->LoadFromData(chapter.bytes());
        m_chapterTexts << RichEdit1->Text();
        const int hitsBefore = hits;
        RichEdit1->SetSelStart(0);
        RichEdit1->SetSelLength(0);
        int start = 0;
        FindResult found =
            RichEdit1->FindText(Edit1->Text(), start, RichEdit1->TextLength() - start);
        while (found.start != -1) {
            if (hits == searchHitCount) {
                if (hits > hitsBefore)
                    ++chapters; // the chapter the run stopped in
                showMessage(QStringLiteral("تجاوزت النتائج %1 نتيجة، فلم يُعرض منها إلا أول %1.")
                                .arg(searchHitCount));
                return;
            }
            ++hits;
            RichEdit1->SetSelStart(found.start);
            RichEdit1->SetSelLength(found.length);
            SearchHits[hits - 1] = {{RichEdit1->SelStart(), RichEdit1->SelLength(), n}, title};
            start = RichEdit1->SelStart() + RichEdit1->SelLength();
            found = RichEdit1->FindText(Edit1->Text(), start, RichEdit1->TextLength() - start);
            ListBox1->Add(Edit1->Text() + QString(spacesBeforeTitle, QLatin1Char(' ')) + title);
        }
        if (hits > hitsBefore)
            ++chapters;
    }
    if (hits == 0)
        showMessage(noSearchResults());
}

// Opens the hit of the selected row in the reader, beside this window: the reader loads the
// hit's chapter with the caret at the hit; once it has, the hit is the one opened last, and the
// reader shows with it selected. A hit whose chapter fails to load leaves the last hit as it was.
void Tsearchf::ListBox1DblClick() {
    openHit(ListBox1->ItemIndex(), false);
}

void Tsearchf::walkHits(int step) {
    const int r = nextHitRow(ListBox1->ItemIndex(), ListBox1->count(), step);
    if (r < 0)
        return;
    ListBox1->MarkRow(r);
    openHit(r, true);
}

// A walk stages a chapter only when the hit lies in another than the reader holds. A reader
// that was hidden is placed beside this window.
void Tsearchf::openHit(int r, bool walking) {
    if (r < 0 || r >= searchHitCount || r >= ListBox1->count())
        return;
    const HitHandOff hit = SearchHits[r]; // the row's hand-off
    const bool readerWasUp = bookf->isVisible();
    if (walking)
        bookf->moveToHit(hit);
    else
        bookf->loadHit(hit);
    m_lastHit = hit;
    bookf->showLastHit();
    if (!readerWasUp)
        placeReaderBeside();
}

HitExcerpt Tsearchf::excerpt(int r, int reach) const {
    if (r < 0 || r >= searchHitCount || r >= ListBox1->count())
        return {};
    const Tser_table &hit = SearchHits[r];
    const int n = hit.HitChapter;
    if (n < 1 || n > m_chapterTexts.size())
        return {};
    return hitExcerpt(m_chapterTexts[n - 1], hit.HitStart, hit.HitLength, reach);
}

void Tsearchf::showExcerpt(int r) {
    Label6->setText(r < 0 ? QString() : excerptHtml(excerpt(r, stripReach)));
}

// Side by side when the screen's free part has room for both, else one above the other; on a
// screen too small for either, the reader stays where its showing put it.
void Tsearchf::placeReaderBeside() {
    if (!isVisible() || !screen())
        return;
    const std::optional<PairPlace> place =
        placePair(screen()->availableGeometry(), geometry(), bookf->size());
    if (!place)
        return;
    move(place->search);
    bookf->move(place->reader);
}
