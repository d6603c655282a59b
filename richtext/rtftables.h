// SPDX-License-Identifier: MIT
#pragma once

#include "codepages.h"
#include "rtfstate.h"
#include "symbolfonts.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextCharFormat>

// The tables of an RTF document as the reader's token walk fills them: the fonts with their
// code pages, the colours, the document's code page and its default fonts. What they make of
// a character state (its font, code page and format) is read from here. Each table keeps at
// most maxEntries entries, whatever the data hold.
class RtfTables {
public:
    struct Font {
        QString family;
        int codePage = 0; // 0: the document's code page
        SymbolFace face = SymbolFace::None;
    };

    static constexpr int maxEntries = 4096;

    void setCodePage(int codePage) { m_codePage = codePage; }
    void setDefaultFont(int font) { m_defaultFont = font; }
    void setDefaultAssocFont(int font) { m_defaultAssocFont = font; }
    void addFont(int number, const Font &font);
    void addColour(const QColor &colour); // invalid: automatic

    int codePage() const { return m_codePage; }
    // The code page of 8-bit text in a state: that of the font of the run's direction, the
    // \f font for a right-to-left run whose font \af did not name.
    int codePageOf(const rtf::CharState &chars) const;
    // The symbol face of that same font, whose characters 8-bit text shows.
    SymbolFace symbolFaceOf(const rtf::CharState &chars) const;
    // The code page of the font with this family name, or the document's.
    int codePageOfFamily(const QString &family) const;
    QTextCharFormat charFormat(const rtf::CharState &chars, bool assoc) const;
    // The colour table's entry, invalid for automatic or past the table.
    QColor colour(int index) const { return colourAt(index); }

private:
    // The font number of a state's left-to-right or associated set, defaults applied.
    int fontNumber(const rtf::CharState &chars, bool assoc) const;
    // The font whose code page 8-bit text in the state is read in, or nullptr.
    const Font *bytesFont(const rtf::CharState &chars) const;
    QColor colourAt(int index) const;

    int m_codePage = westernCodePage;
    int m_defaultFont = 0;
    int m_defaultAssocFont = -1;
    QHash<int, Font> m_fonts;
    QList<QColor> m_colours;
};
