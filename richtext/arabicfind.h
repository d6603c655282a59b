#pragma once

#include <QStringView>

// Where a find matched: the first position and the number of positions the match covers;
// start -1 when nothing matched.
struct FindResult {
    int start = -1;
    int length = 0;

    friend bool operator==(const FindResult &, const FindResult &) = default;
};

// The find of the reader and of the whole-book search: the first match of `text` lying
// wholly within positions start … start + length of `chars`, searching forward. Latin letters
// match case exactly; a match may stand inside a longer word.
//
// Readers rarely type diacritics, so a find text holding no Arabic diacritic (U+064B … U+065F,
// U+0670), no tatweel (U+0640) and no hamza form of alef is matched leniently: diacritics and
// tatweels in `chars` are passed over between its letters and after its last letter, so the
// match covers the last letter's marks too (as far as the range reaches), and a bare alef (ا)
// also matches أ إ آ ٱ. A match never begins on a diacritic or a tatweel. A find text holding
// any of those characters asks for a strict find and matches exactly as typed.
//
// An empty find text, a negative start or length, or a start past the end finds nothing; a
// range reaching past the end of `chars` stops there.
FindResult arabicFind(QStringView chars, QStringView text, int start, int length);
