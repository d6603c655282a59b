// SPDX-License-Identifier: MIT
#pragma once

// Every form of a word: the words of a text that share a stem with the word typed, under
// Snowball's Arabic stemmer (the one search engines use), after the find's own normalisation
// (marks and tatweels dropped, a hamza form of alef read as a bare alef) and with the letters
// Arabic attaches before a word (attachedletters.h) taken off, which the stemmer alone leaves on
// ("والكتاب"). So "كتاب" finds "الكتاب", "بكتابها", "كتابان" and "الكتابين". The stemmer has its
// misses: a broken plural has another stem ("كتب" for "كتاب"), and a word that only looks like a
// form of another is taken for one ("كتابة", writing, for "كتاب").

#include "arabicfind.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <vector>

// The stem of one word, normalised.
QString arabicStem(QStringView word);

// The stems a word of a text may stand for: its own, and those of what is left once the letters
// attached before it are taken off (at least three letters left).
QList<QString> stemsOfWord(QStringView word);

// The stems of the words of a book, each distinct word stemmed once, for the indexes of its
// chapters: a word's stems and every stem are kept once, by number.
class StemTable {
public:
    // The number of the stems a word (normalised or not) may stand for, stemmed the first time.
    int stemsOf(QStringView word);
    // The number of a stem, -1 for one no word of the table has.
    int stemNumber(const QString &stem) const { return m_stemNumbers.value(stem, -1); }
    // Whether the stems of that number hold the stem of that number.
    bool holds(int stems, int stem) const;

private:
    QHash<QString, int> m_words;       // a normalised word's stems
    QHash<QString, int> m_stemNumbers; // a stem's number
    std::vector<int> m_stemsStart;     // the stems of number k: m_stems[m_stemsStart[k] …]
    std::vector<int> m_stems;          // stem numbers, the sets one after the other
};

// The words of a text, each with the stems it may stand for, made once and asked many times.
class WordForms {
public:
    WordForms(QStringView text, StemTable &table);

    // The first word lying wholly within [start, end) that may stand for `stem`: the whole word,
    // the marks on its last letter included.
    FindResult find(const QString &stem, int start, int end) const;

private:
    struct Word {
        int start;
        int length;
        int stems; // in the table
    };
    const StemTable &m_table;
    std::vector<Word> m_words; // in order
};

// The first word of chars[start, end) that shares a stem with `text`, found without an index:
// the words are stemmed as far as the first that matches.
FindResult findForm(QStringView chars, QStringView text, int start, int end);

// arabicFind over a text whose words are indexed in `forms` (made from `chars`): every form of
// a word is found in the index, any other mode as arabicFind finds it.
FindResult arabicFind(QStringView chars, QStringView text, int start, int length, FindMode mode,
                      const WordForms &forms);
