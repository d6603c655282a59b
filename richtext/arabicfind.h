// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>

// Where a find matched: the first position and the number of positions the match covers;
// start -1 when nothing matched.
struct FindResult {
    int start = -1;
    int length = 0;

    friend bool operator==(const FindResult &, const FindResult &) = default;
};

// How a find matches: anywhere, even inside a longer word, or only as a whole word.
struct FindMode {
    // The match starts and ends at word boundaries, or is a word with only the letters Arabic
    // attaches to it around it (see attachedletters.h): "المطر" in "والمطر" and "المطرُ" but
    // not in "المطرقة"; typed with its article, in "للمطر" too, from the article's ل.
    bool wholeWords = false;
    // A match is a whole word sharing its stem with the find text (see wordforms.h): "كتاب"
    // finds "الكتاب" and "كتابان"; the match covers the whole word. Whole words or not, then.
    bool allForms = false;

    friend bool operator==(const FindMode &, const FindMode &) = default;
};

// The find of the reader and of the whole-book search: the first match of `text` lying
// wholly within positions start … start + length of `chars`, searching forward. Latin letters
// match case exactly; a match may stand inside a longer word unless `mode` asks for whole
// words, whose boundaries are those of the whole of `chars`.
//
// Readers rarely type diacritics (U+064B … U+065F, U+0670) or tatweels (U+0640), the marks
// here, with the zero-width break the loading puts into an overlong run (unbrokenruns.h): the marks in `chars` are passed over between the find text's letters and after its
// last letter, so the match covers the last letter's marks too (as far as the range reaches).
// The marks typed on a letter of the find text must all stand on the matching letter, typed in
// any order (shadda then fatha finds fatha then shadda), and the letter's other marks do not
// count: a shadda alone finds the fully vowelled letter. Marks typed before the find text's
// first letter may stand on any letter. A bare alef (ا) also matches أ إ آ ٱ; a hamza form
// typed matches only itself. A match never begins on a mark.
//
// An empty find text, a negative start or length, or a start past the end finds nothing; a
// range reaching past the end of `chars` stops there.
FindResult arabicFind(QStringView chars, QStringView text, int start, int length,
                      FindMode mode = {});
