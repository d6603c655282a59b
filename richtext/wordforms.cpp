// SPDX-License-Identifier: MIT
#include "wordforms.h"

#include "arabicmarks.h"
#include "attachedletters.h"

#include <QHash>
#include <QTextBoundaryFinder>
#include <libstemmer.h>
#include <memory>

namespace {

// آ أ إ ٱ read as ا, marks and tatweels dropped.
QString normalised(QStringView word) {
    QString bare;
    bare.reserve(word.size());
    for (QChar c : word) {
        if (isArabicMark(c))
            continue;
        const char16_t u = c.unicode();
        bare += u == 0x0622 || u == 0x0623 || u == 0x0625 || u == 0x0671 ? QChar(0x0627) : c;
    }
    return bare;
}

// The stemmer, made once; the program stems on its window thread alone.
sb_stemmer *stemmer() {
    // The pointer is null when the library cannot make a stemmer for this language and encoding;
    // stemOfNormalised then returns each word unchanged.
    static const std::unique_ptr<sb_stemmer, void (*)(sb_stemmer *)> made(
        sb_stemmer_new("arabic", "UTF_8"), sb_stemmer_delete);
    return made.get();
}

QString stemOfNormalised(const QString &word) {
    sb_stemmer *s = stemmer();
    if (!s)
        return word;
    const QByteArray utf8 = word.toUtf8();
    const sb_symbol *stem =
        sb_stemmer_stem(s, reinterpret_cast<const sb_symbol *>(utf8.constData()), int(utf8.size()));
    if (!stem)
        return word; // out of memory: the word stands for itself
    // The stem lies in a buffer the stemmer owns and overwrites at its next call, so it is copied
    // out here; its length is valid only after a stemming call.
    return QString::fromUtf8(reinterpret_cast<const char *>(stem), sb_stemmer_length(s));
}

bool holdsLetter(QStringView run) {
    return std::any_of(run.begin(), run.end(), [](QChar c) { return c.isLetter(); });
}

// Calls fn(start, end) for each word of chars lying within [start, end), in order, until fn
// returns true; a word is a run between word boundaries that holds a letter.
template <class Fn> void forEachWord(QStringView chars, int start, int end, Fn &&fn) {
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, chars);
    words.setPosition(start);
    // A start inside a word moves on to the next boundary, so a word cut by the start of the range
    // is passed over.
    qsizetype from = words.isAtBoundary() ? start : words.toNextBoundary();
    while (from >= 0 && from < end) {
        const qsizetype to = words.toNextBoundary();
        // A word reaching past the end is not handed out either, and no later one could fit.
        if (to < 0 || to > end)
            return;
        if (holdsLetter(chars.sliced(from, to - from)) && fn(int(from), int(to)))
            return;
        from = to;
    }
}

constexpr qsizetype leastLeft = 3; // letters left once the attached ones are taken off

} // namespace

QString arabicStem(QStringView word) {
    return stemOfNormalised(normalised(word));
}

// The first stem is that of the whole word; the others come from taking off one to four leading
// letters where attachesBefore accepts them. At least three letters must remain, so a bare word of
// five letters is tried with cuts of one and two only.
QList<QString> stemsOfWord(QStringView word) {
    const QString bare = normalised(word);
    QList<QString> stems{stemOfNormalised(bare)};
    for (qsizetype cut = 1; cut <= 4 && bare.size() - cut >= leastLeft; ++cut) {
        if (!attachesBefore(QStringView(bare).first(cut)))
            continue;
        const QString stem = stemOfNormalised(bare.mid(cut));
        if (!stems.contains(stem))
            stems << stem;
    }
    return stems;
}

// Each distinct bare spelling is stemmed once and gets a row number. The stem numbers of all rows
// lie end to end in m_stems, and m_stemsStart gives where each row begins: if row 0 has two stems
// and row 1 has one, the starts are 0 and 2.
int StemTable::stemsOf(QStringView word) {
    const QString bare = normalised(word);
    const auto known = m_words.constFind(bare);
    if (known != m_words.cend())
        return *known;
    // Taken before the push, so that it is the index of the row about to be added.
    const int number = int(m_stemsStart.size());
    m_stemsStart.push_back(int(m_stems.size()));
    for (const QString &stem : stemsOfWord(bare)) {
        auto at = m_stemNumbers.constFind(stem);
        if (at == m_stemNumbers.cend())
            at = m_stemNumbers.insert(stem, int(m_stemNumbers.size()));
        m_stems.push_back(*at);
    }
    m_words.insert(bare, number);
    return number;
}

bool StemTable::holds(int stems, int stem) const {
    const auto first = m_stems.begin() + m_stemsStart[stems];
    // The last row has no following start to end it, so it runs to the end of m_stems.
    const auto last = size_t(stems + 1) < m_stemsStart.size()
                          ? m_stems.begin() + m_stemsStart[stems + 1]
                          : m_stems.end();
    return std::find(first, last, stem) != last;
}

WordForms::WordForms(QStringView text, StemTable &table) : m_table(table) {
    // Words are stored in text order, which the binary search in find relies on. Each keeps a row
    // number of this table, so it can be looked up only there.
    forEachWord(text, 0, int(text.size()), [&](int from, int to) {
        m_words.push_back({from, to - from, table.stemsOf(text.sliced(from, to - from))});
        return false;
    });
}

FindResult WordForms::find(const QString &stem, int start, int end) const {
    // A negative number means no word entered in the table has this stem, so the search ends
    // without walking the words.
    const int number = m_table.stemNumber(stem);
    if (number < 0)
        return {};
    // Begins at the first word starting at or after start; one that began earlier is left out even
    // if it reaches into the range.
    auto word = std::lower_bound(m_words.begin(), m_words.end(), start,
                                 [](const Word &w, int at) { return w.start < at; });
    for (; word != m_words.end() && word->start + word->length <= end; ++word) {
        if (m_table.holds(word->stems, number))
            return {word->start, word->length};
    }
    return {};
}

// Works without a table, stemming each word afresh until one matches. The sought text gets only
// its whole-word stem, while each word in chars is also tried without its attached letters.
FindResult findForm(QStringView chars, QStringView text, int start, int end) {
    const QString stem = arabicStem(text);
    FindResult found;
    forEachWord(chars, start, end, [&](int from, int to) {
        if (!stemsOfWord(chars.sliced(from, to - from)).contains(stem))
            return false;
        found = {from, to - from};
        return true;
    });
    return found;
}

FindResult arabicFind(QStringView chars, QStringView text, int start, int length, FindMode mode,
                      const WordForms &forms) {
    if (!mode.allForms || text.isEmpty() || start < 0 || length < 0 || start > chars.size())
        return arabicFind(chars, text, start, length, mode);
    // Added in 64 bits, since start plus a large length could overflow an int, then cut to the end
    // of the text.
    const int end = int(std::min<qint64>(qint64(start) + length, chars.size()));
    return forms.find(arabicStem(text), start, end);
}
