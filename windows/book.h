// SPDX-License-Identifier: MIT
#pragma once

#include "hitwalk.h"
#include "platform/keypreview.h"
#include "print/print.h"
#include "reader/commands.h"
#include "reader/palette.h"
#include "reader/readerstore.h"
#include "readingfoot.h"
#include "readermarks.h"
#include "skin.h"

#include <QString>
#include <optional>

class Edit;
class QCheckBox;
class ListBox;
class Notice;
class QAction;
class QLabel;
class QMenu;
class ReadAloud;
class ReadingView;
class RichEdit;

// The hand-off of a search hit to the reader: where the hit lies in its chapter (rich-text
// positions) and the chapter's number; all 0 before any hit has been opened.
struct HitHandOff {
    qint32 HitStart = 0;
    qint32 HitLength = 0;
    qint32 HitChapter = 0;
};

// Where the reader's show finds the hit opened last: the whole-book search, which keeps it.
class HitHandOffSource {
public:
    virtual const HitHandOff &lastHit() const = 0;
    // Opens the next hit (step 1) or the one before (-1) in the reader, wrapping at the ends.
    virtual void walkHits(int step) = 0;
    // Shows the search beside the reader, the text typed into its find box and searched.
    virtual void searchFor(const QString &text) = 0;

protected:
    ~HitHandOffSource() = default;
};

// What the reader's find and the whole-book search say when they found nothing.
QString noSearchResults();

// The reader: the chapter list across the top, the chapter on show below it, and between them
// the find box with its find button. A right-click in the text offers copy, read aloud and
// save as PDF, and sets bookmarks and highlights (with their notes) on the text. F11, or a double-click on the title strip above the list, shows the text alone
// on the whole screen; PageDown at the end of a chapter offers the next one.
class Tbookf : public SkinnedForm {
    Q_OBJECT
public:
    Tbookf();
    // Leaving the program keeps the place of the chapter on show (when the reader has shown in
    // this run) for the next run's first showing.
    ~Tbookf() override;

    // This run's first showing is that of a reader without a place kept: no chapter, the
    // book's own text size.
    void startFresh() { m_fresh = true; }

    // Draws the reader in a theme: the store's, from the first showing on.
    void applyTheme(const palette::Theme &theme);

    // The reader's reading settings: the store's from the first showing on (before any is kept,
    // the theme the desktop prefers). Setting them draws the reader and its text view in them
    // (the reader's pane in the book's spacing unless the reader chose one, the reading window
    // comfortably unless the reader chose another, with the measure and the pages chosen) and
    // keeps them for the store.
    const ReadingSettings &readingSettings() const { return m_settings; }
    void setReadingSettings(const ReadingSettings &settings);

    // The search that hands hits over; until it is known, the hand-off is that of no hit.
    void takeHitsFrom(HitHandOffSource &search) { m_hits = &search; }

    // Loads the hit's chapter into the text view with the caret at the hit. The chapter is
    // staged (the file made anew before the chapter is looked up) and kept.
    void loadHit(const HitHandOff &hit);
    // Shows the reader with the search's last hit applied; a reader that is up already comes
    // to the front and applies it the same way.
    void showLastHit();
    // Shows the reader modally as the menu does, but with the chapter list, its table of
    // contents, focused.
    void showContents();
    // Takes the text view to the hit as a walk from hit to hit does: the hit's chapter is
    // staged and loaded only when the text view holds another; the caret goes to the hit.
    void moveToHit(const HitHandOff &hit);
    // The hit walk's arrows show while the search holds hits.
    void offerHitWalk(bool hits) { m_walk.offer(hits); }

    ListBox *const ListBox1;    // the chapter list: row r stands for chapter r + 1
    RichEdit *const RichEdit1;  // the text view
    Edit *const Edit1;          // the find box
    QCheckBox *const CheckBox1; // the find's choice of whole words, kept between runs
    QCheckBox *const CheckBox2; // and of every form of the word
    QMenu *const PopupMenu1;    // the text view's pop-up menu
    QAction *const N1;          // its item copy
    QAction *const N2;          // and read aloud
    QAction *const N3;          // and save as PDF (Ctrl+Shift+S)
    QAction *const N4;          // and a bookmark at the top line set or taken away (Ctrl+B)
    QAction *const N5;          // and the selection highlighted (Ctrl+M)
    QMenu *const N6;            // and highlighted in a colour chosen from it
    QAction *const N7;          // and highlighted with a note (Ctrl+Shift+M)
    QAction *const N8;          // and, over a highlight, its note edited
    QAction *const N9;          // and the highlight taken away
    QAction *const N10;         // and, after a separator, the reading settings
    ReadAloud *const readAloud; // reads the text view aloud (F5, Label8, N2)
    // The reading window, which borrows the text view.
    ReadingView *const readingView;
    // The quiet line under the text: a print sent says so there.
    Notice *const notice;
    // And the one in the find row: a find that started over from the chapter's beginning.
    Notice *const findNotice;
    // The reader's bookmarks and highlights, drawn over the text view.
    ReaderMarks marks;

    // The book's marks listed (Ctrl+Shift+B), over the window the text view stands in; a mark
    // chosen there is opened as a search hit is.
    void showMarks();
    // Opens mark `id` in the text view: its chapter staged when another is on show, its words
    // selected and a third down the view.
    void openMark(const QString &id);

signals:
    void readingSettingsChanged(const ReadingSettings &settings);

protected:
    bool escapeTaken() override;

private:
    void FormCreate();
    void FormShow();
    void FormKeyDown(int key);
    void runCommand(ReaderCommand command);
    void ListBox1Click();
    void Button2Click();
    void N1Click();
    void RichEdit1ContextPopup(QPoint at);
    void Label5Click();
    void saveAsPdf();
    void Image1DblClick(QPoint at);
    void RichEdit1PageDownAtEnd();

    void fillChapterList();
    void applyLastHit();
    void keepAboveOtherPrograms();
    void restorePlace();
    void keepPlace();
    void enterReadingView();
    void keepReadingWindow();
    void measureBook();
    void goToPlace(int chapter, int position);
    void walkHits(int step);
    void searchTheBook();
    void chapterOnShow(int n);
    QString chapterTitle(int n) const;
    void openNextChapter();
    void desktopPrefers(bool dark);
    void showReadingSettings();
    void styleTextView();

    // Drawn over the empty text view of the first showing, gone once a chapter is shown.
    QLabel *const m_emptyHint;
    KeyPreview m_keyPreview;
    DefaultPrinterJobs m_printer; // the chapter print's printer, kept from click to click
    HitHandOffSource *m_hits = nullptr;
    HitWalk m_walk;
    int m_chapterOnShow = 0;  // the chapter the text view holds, 0 for none
    std::optional<ReaderStore> m_store; // the book's, read at this run's first showing
    ReadingSettings m_settings;
    bool m_themeChosen = false;        // kept in the store, or chosen in this run
    std::optional<bool> m_desktopDark; // the desktop's preference, once it has answered
    QWidget *m_settingsBox = nullptr;  // the reading settings' box, made at its first showing
    std::optional<BookLengths> m_bookLengths; // the chapters' lengths, measured once a run
    bool m_fresh = false;               // the place kept is not wanted this run
    bool m_shown = false;     // the reader has shown in this run
    bool m_atContents = false; // the showing under way focuses the chapter list
    QString m_menuHighlight;   // the highlight the pop-up menu was opened over, its id
};

extern Tbookf *bookf;
