// SPDX-License-Identifier: MIT
#pragma once

// The letters Arabic writes onto a word: before it, the conjunctions و and ف, the prepositions
// ب ك ل and the article ال (ل with the article written لل); after it, the pronoun endings.
// The letters are given bare, without their marks.

#include <QStringView>

// `letters` is a run of attached letters that may stand before a word: a conjunction, then a
// preposition, then the article, each optional ("وبال", "فل", "لل"); empty is one.
bool attachesBefore(QStringView letters);

// `letters` is a pronoun ending that may stand after a word ("ه", "ها", "هم", "كما", "نا" …);
// empty is one.
bool attachesAfter(QStringView letters);

// The letters of `text` without what the find passes over (diacritics, tatweels, the loading's
// break points).
QString bareLetters(QStringView text);
