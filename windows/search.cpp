// SPDX-License-Identifier: MIT
#include "search.h"

#include "content/staging.h"
#include "findchoices.h"
#include "hitrows.h"
#include "hitwalk.h"
#include "placement.h"
#include "platform/edit.h"
#include "platform/guard.h"
#include "platform/hotspot.h"
#include "platform/listbox.h"
#include "platform/messages.h"
#include "richtext/control/richedit.h"
#include "richtext/wordforms.h"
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
constexpr int rowReach = 60;   // the excerpt in a row, before it is cut to fit
// The most text a search keeps for the searches after it; a larger book is staged each time.
constexpr qint64 keptTextBytes = qint64(50) << 20;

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

QString plainExcerpt(const HitExcerpt &excerpt) {
    return excerpt.before + excerpt.hit + excerpt.after;
}

// A strip says its text to a screen reader too: its name is its caption and what it shows.
void showInStrip(QLabel *strip, const char *caption, const QString &html, const QString &plain) {
    strip->setText(html);
    strip->setAccessibleName(plain.isEmpty() ? QString::fromUtf8(caption)
                                             : QString::fromUtf8(caption) + QStringLiteral(": ") + plain);
}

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
      CheckBox1(place(findChoice(this, control("CheckBox1")), "CheckBox1")),
      CheckBox2(place(findChoice(this, control("CheckBox2")), "CheckBox2")),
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
    // Every row shows its sentence beside its own text, and a screen reader hears the chapter's
    // title and the sentence.
    ListBox1->setItemDelegate(
        new HitRowDelegate(ListBox1, [this](int row) { return excerpt(row, rowReach); }));
    ListBox1->describeRows([this](int row) {
        return row < 0 || row >= searchHitCount
                   ? QString()
                   : SearchHits[row].HitTitle + QStringLiteral(": ") + plainExcerpt(excerpt(row, rowReach));
    });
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

// The first search of a run stages each chapter in turn to the chapter file, which keeps the
// last one, and loads it into the buffer; its text is kept, for the rows' excerpts and for the
// searches after it, which find in the kept texts and stage nothing. Every hit, each find
// starting at the end of the one before, becomes a record and a row. A hit past the table's end
// stops the search, and the user is told. However the run ends, the window then shows its count
// and the reader offers its walk while there are rows.
void Tsearchf::searchTheBook() {
    ListBox1->Clear();
    showInStrip(Label5, control("Label5").caption, {}, {});
    showInStrip(Label6, control("Label6").caption, {}, {});
    ensureScratchDirectory(); // once, before the first chapter
    int hits = 0;
    int chapters = 0;
    const auto ended = qScopeGuard([&] {
        if (hits > 0) {
            const QString count = hitCountText(hits, chapters);
            showInStrip(Label5, control("Label5").caption, count.toHtmlEscaped(), count);
        }
        bookf->offerHitWalk(ListBox1->count() > 0);
    });
    const FindMode mode = findModeOf(CheckBox1, CheckBox2);
    const int count = Form1->contents.count();
    const bool fromKept = count > 0 && m_keptChapters == count;
    if (!fromKept) {
        m_keptChapters = 0;
        m_chapterTexts = QStringList(count);
        m_chapterForms.clear();
        m_chapterForms.resize(std::size_t(count));
    }
    qint64 keptBytes = 0;
    for (int n = 1; n <= count; ++n) {
        const QString title = chapterTitle(n);
        if (!fromKept) {
            const StagedUse chapter(staged::chapterKept(n));
            RichEdit1->LoadFromData(chapter.bytes());
            m_chapterTexts[n - 1] = RichEdit1->Text();
        }
        const QString &text = fromKept ? m_chapterTexts[n - 1] : RichEdit1->Text();
        const int hitsBefore = hits;
        int start = 0;
        // Every form of a word is found in the chapter's index of its words, made once.
        std::unique_ptr<WordForms> &forms = m_chapterForms[std::size_t(n - 1)];
        if (mode.allForms && !forms)
            forms = std::make_unique<WordForms>(text, m_stems);
        const auto findFrom = [&](int from) {
            const int rest = int(text.size()) - from;
            return forms ? arabicFind(text, Edit1->Text(), from, rest, mode, *forms)
                         : arabicFind(text, Edit1->Text(), from, rest, mode);
        };
        FindResult found = findFrom(start);
        while (found.start != -1) {
            if (hits == searchHitCount) {
                if (hits > hitsBefore)
                    ++chapters; // the chapter the run stopped in
                showMessage(QStringLiteral("تجاوزت النتائج %1 نتيجة، فلم يُعرض منها إلا أول %1.")
                                .arg(searchHitCount));
                return;
            }
            ++hits;
            SearchHits[hits - 1] = {{found.start, found.length, n}, title};
            start = found.start + found.length;
            found = findFrom(start);
            ListBox1->Add(Edit1->Text() + QString(spacesBeforeTitle, QLatin1Char(' ')) + title);
        }
        if (hits > hitsBefore)
            ++chapters;
        // Past the bound, only the texts the rows' excerpts need are kept.
        keptBytes += text.size() * qint64(sizeof(QChar));
        if (!fromKept && keptBytes > keptTextBytes && hits == hitsBefore) {
            m_chapterTexts[n - 1].clear();
            forms.reset();
        }
    }
    if (!fromKept && keptBytes <= keptTextBytes)
        m_keptChapters = count;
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

void Tsearchf::searchFor(const QString &text) {
    Edit1->SetText(text);
    if (!isVisible()) {
        show();
        placeReaderBeside();
    }
    raise();
    activateWindow();
    searchTheBook();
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
    const HitExcerpt shown = r < 0 ? HitExcerpt{} : excerpt(r, stripReach);
    showInStrip(Label6, control("Label6").caption, r < 0 ? QString() : excerptHtml(shown),
                plainExcerpt(shown));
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
