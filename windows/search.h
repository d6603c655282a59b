// SPDX-License-Identifier: MIT
#pragma once

#include "book.h"
#include "hitcontext.h"
#include "platform/keypreview.h"
#include "skin.h"

#include "richtext/wordforms.h"

#include <QString>
#include <array>
#include <memory>

class Edit;
class QCheckBox;
class ListBox;
class QLabel;
class RichEdit;

// One hit of a search: where it lies in its chapter (rich-text positions, its length being the
// span it matched) and the chapter's number (from 1) and title.
struct Tser_table {
    qint32 HitStart = 0;
    qint32 HitLength = 0;
    qint32 HitChapter = 0;
    QString HitTitle;
};

// The search's tables, of fixed size for the whole run. ChapterTitles entry n - 1 is chapter
// n's title; a chapter past the table has an empty title. SearchHits record r is the hit of
// result row r; a search lists at most that many hits.
inline constexpr int chapterTitleCount = 1000;
inline constexpr int searchHitCount = 100000;
extern std::array<QString, chapterTitleCount> ChapterTitles;
extern std::array<Tser_table, searchHitCount> SearchHits;

// The whole-book search: every occurrence of the find box's text in every chapter, one row
// each in the result list; a double-click opens a row's hit in the reader, and the hit opened
// last is the hand-off the reader's show applies.
class Tsearchf : public SkinnedForm, public HitHandOffSource {
    Q_OBJECT
public:
    Tsearchf();

    Edit *const Edit1;          // the find box
    ListBox *const ListBox1;    // the result list: row r shows SearchHits record r
    RichEdit *const RichEdit1;  // the search buffer, never shown
    QLabel *const Label5;       // the count of the last search
    QLabel *const Label6;       // the sentence of the row under the pointer or selected
    QCheckBox *const CheckBox1; // the choice of whole words
    QCheckBox *const CheckBox2; // the choice of every form of the word

    // The hit opened last; all 0 until a hit has been opened.
    const HitHandOff &lastHit() const override { return m_lastHit; }
    // Opens the next or previous row's hit, the list's row following; past the last row, the
    // first.
    void walkHits(int step) override;

    // The sentence around row r's hit, from the chapter's text as the search read it.
    HitExcerpt excerpt(int r, int reach) const;

private:
    void FormShow();
    void FormKeyDown(int key);
    void Button1Click();
    void ListBox1DblClick();

    void searchTheBook();
    void openHit(int r, bool walking);
    void showExcerpt(int r);
    void placeReaderBeside();

    KeyPreview m_keyPreview;
    HitHandOff m_lastHit;
    // Each chapter's text as the search read it: entry n - 1 for chapter n.
    std::array<QString, chapterTitleCount> m_chapterTexts;
    // The number of chapters whose texts are all kept, for a search to find in them without
    // staging; 0 until a search has read the whole book, and for a book past the bound.
    int m_keptChapters = 0;
    // The index of each kept chapter's words, made by the first search for every form of a word
    // that reads it, and the stems of the book's words, each distinct word stemmed once.
    std::array<std::unique_ptr<WordForms>, chapterTitleCount> m_chapterForms;
    StemTable m_stems;
};

extern Tsearchf *searchf;
