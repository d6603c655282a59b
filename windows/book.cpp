// SPDX-License-Identifier: MIT
#include "book.h"

#include "base/error.h"
#include "chapterfind.h"
#include "content/chapterinflater.h"
#include "content/package.h"
#include "content/staging.h"
#include "findchoices.h"
#include "marks.h"
#include "noteeditor.h"
#include "platform/application.h"
#include "platform/colour.h"
#include "platform/desktopcolours.h"
#include "platform/edit.h"
#include "platform/firstshowing.h"
#include "platform/guard.h"
#include "platform/hotspot.h"
#include "platform/keyboard.h"
#include "platform/listbox.h"
#include "platform/messages.h"
#include "platform/notice.h"
#include "platform/picture.h"
#include "print/print.h"
#include "readaloud.h"
#include "reader/palette.h"
#include "readercommands.h"
#include "readingsettings.h"
#include "readingfoot.h"
#include "readingview.h"
#include "richtext/loading.h"
#include "richtext/attachedletters.h"
#include "richtext/control/richedit.h"
#include "textwarmup.h"
#include "work.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QMenu>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <QWindow>

Tbookf *bookf = nullptr;

namespace {
constexpr int chapterRowHeight = 13;
constexpr qreal hitFromTop = 1.0 / 3; // a found occurrence stands a third down the view
constexpr int desktopAnswerMs = 2000;  // how long the desktop's colour preference is waited for
} // namespace

QString noSearchResults() {
    return QStringLiteral("ليس هناك نتائج للبحث");
}

Tbookf::Tbookf()
    : SkinnedForm(layout::book), ListBox1(place(new ListBox(this, chapterRowHeight), "ListBox1")),
      RichEdit1(place(new RichEdit(this), "RichEdit1")), Edit1(place(new Edit(this), "Edit1")),
      CheckBox1(place(findChoice(this, control("CheckBox1")), "CheckBox1")),
      CheckBox2(place(findChoice(this, control("CheckBox2")), "CheckBox2")),
      PopupMenu1(new QMenu(this)), N1(PopupMenu1->addAction(QStringLiteral("نسخ"))),
      N2(PopupMenu1->addAction(hotSpot("Label8")->accessibleName())),
      N3(PopupMenu1->addAction(QStringLiteral("حفظ بصيغة PDF"))),
      N4((PopupMenu1->addSeparator(), PopupMenu1->addAction(QStringLiteral("إضافة علامة")))),
      N5(PopupMenu1->addAction(QStringLiteral("تظليل"))),
      N6(PopupMenu1->addMenu(QStringLiteral("تظليل بلون"))),
      N7(PopupMenu1->addAction(QStringLiteral("تظليل مع ملاحظة"))),
      N8(PopupMenu1->addAction(QStringLiteral("تعديل الملاحظة"))),
      N9(PopupMenu1->addAction(QStringLiteral("حذف التظليل"))),
      N10((PopupMenu1->addSeparator(), PopupMenu1->addAction(QStringLiteral("إعدادات القراءة…")))),
      readAloud(new ReadAloud(RichEdit1)),
      readingView(new ReadingView(this, {[this] { return escapeTaken(); },
                                         [this] { return findModeOf(CheckBox1, CheckBox2); }})),
      notice(new Notice(this, QRect(124, 560, 570, 26))),
      findNotice(new Notice(this, QRect(436, 196, 131, 25))),
      marks(RichEdit1, [this](const QString &text) { notice->say(text); }),
      m_emptyHint(new QLabel(QStringLiteral("اختر فصلًا من القائمة لتبدأ القراءة"))),
      m_keyPreview(this, [this](int key) { FormKeyDown(key); }),
      m_walk(this, place(new QWidget(this), "Shape1"), hotSpot("Label6"), hotSpot("Label7"),
             [this](int step) { walkHits(step); }) {
    ListBox1->setLayoutDirection(Qt::RightToLeft);
    ListBox1->onClick([this] { ListBox1Click(); });

    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connectGuarded(RichEdit1, &QWidget::customContextMenuRequested, this,
                   [this](QPoint at) { RichEdit1ContextPopup(at); });
    PopupMenu1->setLayoutDirection(Qt::RightToLeft);
    connectGuarded(N1, &QAction::triggered, this, [this] { N1Click(); });
    connectGuarded(N2, &QAction::triggered, this, [this] { readAloud->toggle(); });
    connectGuarded(N3, &QAction::triggered, this, [this] { saveAsPdf(); });
    connectGuarded(N4, &QAction::triggered, this, [this] { marks.toggleBookmark(); });
    connectGuarded(N5, &QAction::triggered, this, [this] { marks.highlightSelection(); });
    N6->setLayoutDirection(Qt::RightToLeft);
    for (int colour = 0; colour < markColours; ++colour) {
        QAction *in = N6->addAction(highlightColourName(colour));
        connectGuarded(in, &QAction::triggered, this,
                       [this, colour] { marks.highlightSelection(colour); });
    }
    connectGuarded(N7, &QAction::triggered, this, [this] { marks.highlightWithNote(); });
    connectGuarded(N8, &QAction::triggered, this, [this] { marks.editNote(m_menuHighlight); });
    connectGuarded(N9, &QAction::triggered, this, [this] { marks.remove(m_menuHighlight); });
    connectGuarded(N10, &QAction::triggered, this, [this] { showReadingSettings(); });
    connectGuarded(RichEdit1, &RichEdit::pageDownAtEnd, this, [this] { RichEdit1PageDownAtEnd(); });
    connectGuarded(RichEdit1, &RichEdit::footLineClicked, this, [this] { openNextChapter(); });
    Image1->onDblClick([this](QPoint at) { Image1DblClick(at); });
    connectGuarded(readingView, &ReadingView::left, this, [this] {
        styleTextView();
        keepReadingWindow();
    });
    connectGuarded(readingView, &ReadingView::placeChosen, this,
                   [this](int chapter, int position) { goToPlace(chapter, position); });
    connectGuarded(readingView->foot->marksButton, &QToolButton::clicked, this,
                   [this] { showMarks(); });
    connectGuarded(readingView->foot->settingsButton, &QToolButton::clicked, this,
                   [this] { showReadingSettings(); });
    bindReaderCommands(this, RichEdit1, [this](ReaderCommand command) { runCommand(command); });

    // The hint stands in the middle of the view, over it rather than in its document, so the
    // find, copy and the document still hold nothing.
    auto *hintRoom = new QVBoxLayout(RichEdit1->viewport());
    hintRoom->addWidget(m_emptyHint);
    m_emptyHint->setAlignment(Qt::AlignCenter);
    m_emptyHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyHint->setFocusPolicy(Qt::NoFocus);
    connectGuarded(RichEdit1, &QTextEdit::textChanged, this, [this] {
        if (!RichEdit1->document()->isEmpty())
            m_emptyHint->hide();
    });

    Edit1->setFixedHeight(Edit1->height());
    findNotice->setObjectName(QStringLiteral("FindNotice"));
    m_settings.theme = QString::fromUtf16(palette::themes.front().name);
    applyTheme(palette::themes.front());
    // Asked now and never waited for: an answer after the first showing still draws a reader
    // that has no theme of its own yet.
    askDesktopPrefersDark(this, desktopAnswerMs, [this](bool dark) { desktopPrefers(dark); });

    onShow([this] { FormShow(); });
    bindCloseAndMinimise({"Label1", "Label3"}, "Label2");
    hotSpot("Label4")->onClick([this] { Button2Click(); });
    hotSpot("Label5")->onClick([this] { Label5Click(); });
    hotSpot("Label8")->onClick([this] { readAloud->toggle(); });

    // The creation handler: an error in it is shown and the window is created all the same.
    guarded([this] { FormCreate(); });
}

Tbookf::~Tbookf() {
    keepPlace();
}

void Tbookf::FormCreate() {
    activateArabicKeyboard();
    fillChapterList();
}

// The chapter titles go into the work store and from there, in order, into the list.
void Tbookf::fillChapterList() {
    ListBox1->Clear();
    const StagedUse contents(staged::contentsForChapterList());
    Form1->contents.LoadFromData(contents.bytes());
    for (int i = 0; i < Form1->contents.count(); ++i)
        ListBox1->Add(Form1->contents.line(i));
}

// A search hit has put the caret at its start before showing the reader; opened from the menu,
// the hand-off of the hit opened last applies to whatever the text view holds. Once this run's
// first showing is on the screen, the text machinery is made ready for the first chapter.
void Tbookf::FormShow() {
    if (!m_shown)
        whenOnScreen(*this, [this] {
            warmUpText(*RichEdit1);
            // The chapters' lengths for the reading window's foot, off the way of its F11.
            QTimer::singleShot(0, this, [this] { guarded([this] { measureBook(); }); });
        });
    takeShownSize();
    Edit1->Clear();
    applyLastHit();
    // A place that cannot be shown is reported; the show goes on.
    guarded([this] { restorePlace(); });
    if (m_atContents)
        ListBox1->setFocus();
    keepAboveOtherPrograms();
    loadBackground();
}

// The first showing of a run takes the text size kept and, unless a search hit has put its
// chapter into the text view already, shows the chapter kept with the line kept at the top
// and its row marked.
void Tbookf::restorePlace() {
    m_shown = true;
    if (m_store)
        return;
    m_store.emplace(ReaderStore::open(ownBookIdentity()));
    marks.take(&*m_store, m_chapterOnShow);
    m_themeChosen = !m_store->readingSettings({}).theme.isEmpty();
    const bool dark = m_desktopDark.value_or(false);
    setReadingSettings(m_store->readingSettings(
        dark ? QString::fromUtf16(palette::darkTheme) : QString::fromUtf16(palette::themes.front().name)));
    const FindChoices choices = m_store->findChoices();
    CheckBox1->setChecked(choices.wholeWords);
    CheckBox2->setChecked(choices.allForms);
    const std::optional<ReaderPlace> place = m_store->place();
    if (m_fresh || !place || place->chapter > ListBox1->count() ||
        place->sizeStep < RichEdit::SmallestSizeStep || place->sizeStep > RichEdit::LargestSizeStep)
        return;
    RichEdit1->SetSizeStep(place->sizeStep);
    if (m_chapterOnShow != 0)
        return;
    const StagedUse chapter(staged::chapterToShow(place->chapter));
    RichEdit1->LoadFromData(chapter.bytes());
    chapterOnShow(place->chapter);
    ListBox1->MarkRow(place->chapter - 1);
    RichEdit1->SetSelStart(place->top);
    RichEdit1->ScrollTo(RichEdit1->SelStart(), 0);
}

// The reader's surfaces, the read-aloud mark, the reading view and the focus marks in one row
// of the palette.
void Tbookf::applyTheme(const palette::Theme &theme) {
    const TextColours colours{theme.paper, theme.ink, theme.selection, theme.selectedInk};
    ListBox1->SetColours(colours);
    RichEdit1->SetColours(colours);
    RichEdit1->SetChapterColours(theme.headings);
    Edit1->SetColours(colours);
    readAloud->SetMarkColour(theme.readAloud);
    marks.SetColours(theme.highlights);
    setRoleColour(*m_emptyHint, QPalette::WindowText, palette::quietInk(theme));
    readingView->SetTheme(theme);
    m_walk.SetPaper(theme.paper);
    for (HotSpot *spot : findChildren<HotSpot *>())
        spot->SetFocusColours(theme.focusOuter, theme.focusInner);
}

// The reader's pane keeps the book's spacing unless the reader chose one; the reading window
// reads comfortably unless the reader chose another. The text view takes the spacing of the
// window it stands in.
void Tbookf::setReadingSettings(const ReadingSettings &settings) {
    m_settings = settings;
    applyTheme(palette::theme(settings.theme));
    readingView->SetLayout({measureCharacters(settings.measure),
                            linePitch(settings.spacing.value_or(LineSpacing::Comfortable)),
                            settings.twoPages ? 2 : 1});
    styleTextView();
    emit readingSettingsChanged(settings);
}

void Tbookf::styleTextView() {
    ViewStyle style = viewStyleOf(m_settings, LineSpacing::Book);
    if (readingView->isActive())
        style.linePitch = readingView->Layout().lineSpacing;
    RichEdit1->SetViewStyle(style);
}

// The desktop's preference draws a reader whose store keeps no theme, unless the reader has
// chosen one since.
void Tbookf::desktopPrefers(bool dark) {
    m_desktopDark = dark;
    if (!m_store || m_themeChosen)
        return;
    ReadingSettings settings = m_settings;
    settings.theme = dark ? QString::fromUtf16(palette::darkTheme)
                          : QString::fromUtf16(palette::themes.front().name);
    setReadingSettings(settings);
}

// The reading settings' box beside the reader, made once; each choice is drawn at once.
void Tbookf::showReadingSettings() {
    if (!m_settingsBox) {
        m_settingsBox = new QDialog(this);
        m_settingsBox->setObjectName(QStringLiteral("ReadingSettings"));
        m_settingsBox->setWindowTitle(Application::instance().captionFor(N10->text().chopped(1)));
        m_settingsBox->setLayoutDirection(Qt::RightToLeft);
        m_settingsBox->setWindowFlag(Qt::WindowStaysOnTopHint); // above the reader
        auto *panel = new ReadingSettingsPanel(LineSpacing::Book, m_settingsBox);
        (new QVBoxLayout(m_settingsBox))->addWidget(panel);
        connectGuarded(panel, &ReadingSettingsPanel::changed, this,
                       [this](const ReadingSettings &settings) {
                           m_themeChosen = m_themeChosen || settings.theme != m_settings.theme;
                           setReadingSettings(settings);
                       });
        connectGuarded(this, &Tbookf::readingSettingsChanged, panel,
                       [panel](const ReadingSettings &settings) { panel->setSettings(settings); });
    }
    // The spacing shown unchosen is that of the window the text stands in.
    auto *panel = m_settingsBox->findChild<ReadingSettingsPanel *>();
    panel->setUnchosenSpacing(readingView->isActive() ? LineSpacing::Comfortable
                                                      : LineSpacing::Book);
    panel->setSettings(m_settings);
    m_settingsBox->show();
    m_settingsBox->raise();
    m_settingsBox->activateWindow();
}

// The place of the chapter on show and the find's choices, when they changed. A store that
// cannot be written keeps what it held; the reader is going, so nothing is said.
void Tbookf::keepPlace() {
    if (!m_store)
        return;
    const FindChoices choices{CheckBox1->isChecked(), CheckBox2->isChecked()};
    bool chosen = choices != m_store->findChoices();
    if (chosen)
        m_store->setFindChoices(choices);
    const QString first = QString::fromUtf16(palette::themes.front().name);
    if (m_settings != m_store->readingSettings(first)) {
        m_store->setReadingSettings(m_settings);
        chosen = true;
    }
    if (m_chapterOnShow != 0)
        m_store->setPlace({m_chapterOnShow, RichEdit1->TopPosition(), RichEdit1->SizeStep()});
    if (readingView->isActive())
        m_store->setReadingWindow(readingView->keptGeometry());
    if (chosen || m_chapterOnShow != 0 || readingView->isActive())
        m_store->save();
}

// The hit stands a third down the view once the reader shows it.
void Tbookf::loadHit(const HitHandOff &hit) {
    const StagedUse chapter(staged::chapterKept(hit.HitChapter));
    RichEdit1->LoadFromData(chapter.bytes());
    chapterOnShow(hit.HitChapter);
    RichEdit1->SetSelStart(hit.HitStart);
    RichEdit1->ScrollTo(hit.HitStart, hitFromTop);
}

void Tbookf::moveToHit(const HitHandOff &hit) {
    if (hit.HitChapter != m_chapterOnShow) {
        loadHit(hit);
        return;
    }
    RichEdit1->SetSelStart(hit.HitStart);
    RichEdit1->ScrollTo(hit.HitStart, hitFromTop);
}

// In the reading view the hit is applied there; the reader stays behind it.
void Tbookf::showLastHit() {
    if (readingView->isActive()) {
        applyLastHit();
        return;
    }
    const bool wasUp = isVisible();
    Show();
    if (wasUp)
        applyLastHit();
}

void Tbookf::showContents() {
    const QScopedValueRollback<bool> atContents(m_atContents, true);
    ShowModal();
}

// Marks the chapter of the hit opened last in the list, selects the hit from the selection
// start on and scrolls it into view; before any hit, no row is marked and the selection is
// emptied at its start.
void Tbookf::applyLastHit() {
    const HitHandOff hit = m_hits ? m_hits->lastHit() : HitHandOff();
    ListBox1->MarkRow(hit.HitChapter - 1);
    RichEdit1->setFocus();
    RichEdit1->SetSelLength(hit.HitLength);
    RichEdit1->ScrollCaret();
}

// The program's stay-on-top windows that are up are raised above other programs' windows, in
// the order they first showed: the main menu before the window it opened.
void Tbookf::keepAboveOtherPrograms() {
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        if (w->isVisible() && w->flags().testFlag(Qt::WindowStaysOnTopHint))
            w->raise();
    }
}

// Escape while reading aloud stops the voice alone; the next one goes back.
bool Tbookf::escapeTaken() {
    if (!readAloud->reading())
        return false;
    readAloud->stop();
    return true;
}

void Tbookf::FormKeyDown(int key) {
    if (isEnter(key))
        Button2Click();
}

// The reader's commands (reader/commands.h), from the text view wherever it stands.
void Tbookf::runCommand(ReaderCommand command) {
    switch (command) {
    case ReaderCommand::ReadAloud:
        readAloud->toggle();
        break;
    case ReaderCommand::NextHit:
        walkHits(1);
        break;
    case ReaderCommand::PreviousHit:
        walkHits(-1);
        break;
    case ReaderCommand::ReadingView:
        if (readingView->isActive())
            readingView->toggleFullScreen();
        else
            enterReadingView();
        break;
    case ReaderCommand::Find:
        if (readingView->isActive())
            readingView->openFind();
        else
            Edit1->setFocus();
        break;
    case ReaderCommand::Print:
        Label5Click();
        break;
    case ReaderCommand::LargerText:
        RichEdit1->ZoomBy(1);
        break;
    case ReaderCommand::SmallerText:
        RichEdit1->ZoomBy(-1);
        break;
    case ReaderCommand::BookSize:
        RichEdit1->ZoomReset();
        break;
    case ReaderCommand::SaveAsPdf:
        saveAsPdf();
        break;
    case ReaderCommand::SearchTheBook:
        searchTheBook();
        break;
    case ReaderCommand::Bookmark:
        marks.toggleBookmark();
        break;
    case ReaderCommand::Highlight:
        marks.highlightSelection();
        break;
    case ReaderCommand::HighlightWithNote:
        marks.highlightWithNote();
        break;
    case ReaderCommand::MarksList:
        showMarks();
        break;
    case ReaderCommand::NextTheme: {
        ReadingSettings settings = m_settings;
        settings.theme = QString::fromUtf16(palette::nextTheme(settings.theme).name);
        m_themeChosen = true;
        setReadingSettings(settings);
        break;
    }
    case ReaderCommand::Diacritics: {
        ReadingSettings settings = m_settings;
        settings.diacritics = !settings.diacritics;
        setReadingSettings(settings);
        break;
    }
    }
}

// The chapter as a PDF file of the user's choice, first offered in the desktop's Documents
// folder under the chapter's title: the same pages as printed, on the printer's paper once a
// print has found it. The dialog is Qt's own, which speaks the program's Arabic and asks before
// a file is replaced.
void Tbookf::saveAsPdf() {
    QFileDialog dialog(this, N3->text());
    dialog.setObjectName(QStringLiteral("SavePdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint); // above the reader, which stays on top
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QString name = chapterTitle(m_chapterOnShow);
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    dialog.selectFile((name.isEmpty() ? QStringLiteral("فصل") : name) + QStringLiteral(".pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    savePdf(RichEdit1->BookDocument(), QStringLiteral("print"),
            m_printer.pageLayout().value_or(paperWithoutPrinter()), path);
    notice->say(QStringLiteral("حُفظ الفصل في ") + QFileInfo(path).fileName());
}

// The whole-book search for the selection, or for the word the caret stands in, without its
// marks (a typed mark would be required): the reading view gives the text view back first, so
// the search shows beside the reader. Nothing to search for, nothing happens.
void Tbookf::searchTheBook() {
    QTextCursor cursor = RichEdit1->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    const QString text = bareLetters(cursor.selectedText()).simplified();
    if (text.isEmpty() || !m_hits)
        return;
    if (readingView->isActive())
        readingView->leave();
    m_hits->searchFor(text);
}

void Tbookf::walkHits(int step) {
    if (m_hits)
        m_hits->walkHits(step);
}

// Opens the chapter of the row chosen: it shows from its beginning; the list keeps the focus
// and the find box its text.
void Tbookf::ListBox1Click() {
    const int n = ListBox1->ItemIndex() + 1;
    const StagedUse chapter(staged::chapterToShow(n));
    RichEdit1->LoadFromData(chapter.bytes());
    chapterOnShow(n);
    RichEdit1->ScrollCaret();
}

// The find button: finds the find box's text from the end of the selection (from the beginning
// when the selection is empty) to the end of the chapter and, when there is none there, from the
// chapter's beginning on, so a word in the chapter is always found; the match is selected and
// shown a third down the view. A find that started over says so quietly in the find row; only a
// chapter without the word says so in a box.
void Tbookf::Button2Click() {
    const ChapterFound result = findInChapter(*RichEdit1, Edit1->Text(), findModeOf(CheckBox1, CheckBox2));
    if (result.found.start == -1) {
        showMessage(noSearchResults());
        return;
    }
    if (result.startedOver)
        findNotice->say(findStartedOver());
    else
        findNotice->hide(); // a start-over said before is no longer true
    RichEdit1->setFocus();
    showFound(*RichEdit1, result.found);
}

// The pop-up menu's copy: the selection to the clipboard.
void Tbookf::N1Click() {
    RichEdit1->CopyToClipboard();
}

// A right-click in the text opens the pop-up menu there: the highlight commands want a
// selection, and those of a highlight show over one.
void Tbookf::RichEdit1ContextPopup(QPoint at) {
    m_menuHighlight = marks.highlightAt(RichEdit1->PositionAt(at));
    N4->setText(marks.bookmarkAtTop() ? QStringLiteral("إزالة العلامة")
                                      : QStringLiteral("إضافة علامة"));
    N4->setEnabled(m_chapterOnShow != 0);
    const bool selected = m_chapterOnShow != 0 && RichEdit1->SelLength() != 0;
    for (QAction *highlight : {N5, N6->menuAction(), N7})
        highlight->setEnabled(selected);
    const QList<QAction *> colours = N6->actions();
    for (int colour = 0; colour < colours.size(); ++colour) {
        colours[colour]->setCheckable(true);
        colours[colour]->setChecked(colour == marks.lastColour());
    }
    N8->setVisible(!m_menuHighlight.isEmpty());
    N9->setVisible(!m_menuHighlight.isEmpty());
    PopupMenu1->popup(RichEdit1->viewport()->mapToGlobal(at));
}

void Tbookf::showMarks() {
    MarksList list(RichEdit1, marks, [this](int n) { return chapterTitle(n); });
    const bool chosen = list.exec() == QDialog::Accepted && !list.chosen().isEmpty();
    RichEdit1->window()->activateWindow();
    RichEdit1->setFocus();
    if (chosen)
        openMark(list.chosen());
}

// The hit road: the chapter staged and its marks anchored first, since the mark's words may
// stand elsewhere in this edition than where they were last found.
void Tbookf::openMark(const QString &id) {
    const Mark *mark = marks.mark(id);
    if (!mark || mark->chapter > ListBox1->count())
        return;
    if (mark->chapter != m_chapterOnShow) {
        ListBox1->MarkRow(mark->chapter - 1);
        loadHit({mark->position, mark->length, mark->chapter});
        mark = marks.mark(id);
    }
    if (!mark || mark->orphaned)
        return;
    RichEdit1->setFocus();
    moveToHit({mark->position, mark->length, mark->chapter});
    RichEdit1->SetSelLength(mark->length);
}

// The print button: prints the whole chapter the text view holds, whatever is selected, and
// says so once the spooler has taken the job.
void Tbookf::Label5Click() {
    if (m_printer.print(RichEdit1->BookDocument(), QStringLiteral("print")))
        notice->say(QStringLiteral("أُرسل الفصل إلى الطابعة ") + m_printer.printerName());
}

// A double-click on the title strip, the picture above the chapter list.
void Tbookf::Image1DblClick(QPoint at) {
    if (at.y() < control("ListBox1").rect.top())
        enterReadingView();
}

void Tbookf::enterReadingView() {
    if (!readingView->isActive()) {
        readingView->enter(RichEdit1, m_chapterOnShow, chapterTitle(m_chapterOnShow),
                           m_store ? m_store->readingWindow() : std::nullopt);
        if (m_bookLengths)
            readingView->SetBook(*m_bookLengths);
        else // the reader's first showing has not measured them yet
            QTimer::singleShot(0, this, [this] { guarded([this] { measureBook(); }); });
    }
}

// Each chapter's length in characters, as the text view would hold it. Work the reader did not
// ask for says nothing when it fails: the foot goes without the share of the book, and the next
// opening of the reading window tries again.
void Tbookf::measureBook() {
    if (m_bookLengths)
        return;
    std::vector<int> lengths;
    try {
        for (int n = 1; n <= ListBox1->count(); ++n) {
            // Inflated in memory: no file of the scratch directory is made or taken for it.
            const QByteArray chapter =
                inflatedInMemory(lookupBlob(blob::chapterKind, blob::chapterName(n)));
            lengths.push_back(readDocument(chapter)->characterCount() - 1);
        }
    } catch (const Error &) {
        return;
    }
    m_bookLengths.emplace(std::move(lengths));
    if (readingView->isActive())
        readingView->SetBook(*m_bookLengths);
}

// A place chosen on the reading window's bar of the book: its chapter shown, its line at the top.
void Tbookf::goToPlace(int chapter, int position) {
    if (chapter != m_chapterOnShow) {
        ListBox1->MarkRow(chapter - 1);
        ListBox1Click();
    }
    RichEdit1->ScrollToTop(position);
}

// The reading window's place and size, for its next opening in this run and the next runs.
void Tbookf::keepReadingWindow() {
    if (!m_store)
        return;
    m_store->setReadingWindow(readingView->keptGeometry());
    m_store->save();
}

void Tbookf::chapterOnShow(int n) {
    m_chapterOnShow = n;
    marks.chapterShown(n);
    if (readingView->isActive())
        readingView->chapterChanged(n, chapterTitle(n));
}

// The title of chapter n in the work store; none for a chapter the book does not hold.
QString Tbookf::chapterTitle(int n) const {
    return n >= 1 && n <= Form1->contents.count() ? Form1->contents.line(n - 1) : QString();
}

// PageDown with the end of the chapter in view offers the next chapter at the foot of the
// text; pressed again with the offer up, it opens that chapter. The last chapter offers none.
void Tbookf::RichEdit1PageDownAtEnd() {
    const QString next = chapterTitle(m_chapterOnShow + 1);
    if (m_chapterOnShow == 0 || next.isEmpty())
        return;
    if (RichEdit1->FootLineShown())
        openNextChapter();
    else
        RichEdit1->ShowFootLine(QStringLiteral("الفصل التالي: ") + next);
}

// As a click on the next chapter's row does: the row marked, the chapter from its beginning.
void Tbookf::openNextChapter() {
    ListBox1->MarkRow(m_chapterOnShow);
    ListBox1Click();
}
