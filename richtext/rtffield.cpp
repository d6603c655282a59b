// SPDX-License-Identifier: MIT
#include "rtffield.h"

#include <QStringList>

namespace {

// Splits an instruction into words; a double-quoted word may hold spaces.
QStringList instructionWords(const QString &instruction) {
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = instruction.size();
    while (i < n) {
        while (i < n && instruction.at(i).isSpace())
            ++i;
        // Spaces at the end of the instruction lead here; without the break they would add an
        // empty word.
        if (i >= n)
            break;
        QString word;
        if (instruction.at(i) == u'"') {
            ++i;
            while (i < n && instruction.at(i) != u'"')
                word += instruction.at(i++);
            // Steps over the closing quote. When the quote is never closed this goes one past n,
            // which still ends the outer loop.
            ++i;
        } else {
            while (i < n && !instruction.at(i).isSpace())
                word += instruction.at(i++);
        }
        words << word;
    }
    return words;
}

} // namespace

// For example, SYMBOL 183 \f "Symbol" \s 12 gives code 183, font Symbol and 12 points. Switches
// not handled here are passed over.
SymbolField parseSymbolField(const QString &instruction) {
    const QStringList words = instructionWords(instruction);
    SymbolField field;
    if (words.size() < 2 || words.at(0).compare(QLatin1String("SYMBOL"), Qt::CaseInsensitive) != 0)
        return field;
    bool ok = false;
    const QString &code = words.at(1);
    field.code = code.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                     ? code.mid(2).toUInt(&ok, 16)
                     : code.toUInt(&ok, 10);
    // A code that does not parse, or is zero, leaves valid false, so callers must test it first.
    if (!ok || field.code == 0)
        return field;
    field.valid = true;
    for (qsizetype i = 2; i < words.size(); ++i) {
        const QString &w = words.at(i);
        const bool hasArgument = i + 1 < words.size();
        if (w.compare(QLatin1String("\\f"), Qt::CaseInsensitive) == 0 && hasArgument)
            field.font = words.at(++i);
        else if (w.compare(QLatin1String("\\s"), Qt::CaseInsensitive) == 0 && hasArgument)
            field.points = qBound(0.0, words.at(++i).toDouble(), 1638.0);
        else if (w.compare(QLatin1String("\\u"), Qt::CaseInsensitive) == 0)
            field.unicode = true;
    }
    // A code above 255 does not fit the single byte that the reader decodes otherwise.
    field.unicode = field.unicode || field.code > 255;
    return field;
}

bool isPageField(const QString &instruction) {
    const QStringList words = instructionWords(instruction);
    // The whole first word has to match, so PAGEREF is not taken for PAGE.
    return !words.isEmpty() && words.at(0).compare(QLatin1String("PAGE"), Qt::CaseInsensitive) == 0;
}
