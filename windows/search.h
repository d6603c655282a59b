// SPDX-License-Identifier: MIT
#pragma once

#include "book.h"
#include "hitcontext.h"
#include "platform/keypreview.h"
#include "skin.h"

#include "richtext/wordforms.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class Edit;
class QCheckBox;
class ListBox;
class QLabel;
class RichEdit;

// One hit of a search: its hand-off to the reader (where it lies in its chapter, in rich-text
// positions, its length being the span it matched, and the chapter's number from 1), and the
// chapter's title.
struct Tser_table : HitHandOff {
    QString HitTitle;
};

// The search's tables. ChapterTitles entry n - 1 is chapter n's title, for every chapter of the
// book. SearchHits, of fixed size for the whole run: record r is the hit of result row r; a
// search lists at most that many hits.
inline constexpr int searchHitCount = 100000;
extern QStringList ChapterTitles;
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
    // Shows this window beside the reader when it is not up, raised, with the text searched.
    void searchFor(const QString &text) override;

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
    QStringList m_chapterTexts;
    // The number of chapters whose texts are all kept, for a search to find in them without
    // staging; 0 until a search has read the whole book, and for a book past the bound.
    int m_keptChapters = 0;
    // The index of each kept chapter's words, made by the first search for every form of a word
    // that reads it, and the stems of the book's words, each distinct word stemmed once.
    std::vector<std::unique_ptr<WordForms>> m_chapterForms;
    StemTable m_stems;
};

extern Tsearchf *searchf;
