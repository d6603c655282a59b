// SPDX-License-Identifier: MIT
#pragma once

#include "book.h"
#include "platform/keypreview.h"
#include "skin.h"

#include <QString>
#include <array>

class Edit;
class ListBox;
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

    Edit *const Edit1;         // the find box
    ListBox *const ListBox1;   // the result list: row r shows SearchHits record r
    RichEdit *const RichEdit1; // the search buffer, never shown

    // The hit opened last; all 0 until a hit has been opened.
    const HitHandOff &lastHit() const override { return m_lastHit; }

private:
    void FormShow();
    void FormKeyDown(int key);
    void Button1Click();
    void ListBox1DblClick();

    void searchTheBook();

    KeyPreview m_keyPreview;
    HitHandOff m_lastHit;
};

extern Tsearchf *searchf;
