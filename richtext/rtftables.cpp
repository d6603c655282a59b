// SPDX-License-Identifier: MIT
#include "rtftables.h"

#include <QFont>

// Keeps the fonts and colours a document defines and works out what a character state means by
// them: the code page and symbol face its bytes are read in, and the format its text is shown in.
// Bytes and formats choose their font separately, so one state can be read by one font and shown
// in another. Lookups see only what has been added so far, so entries must come before the text
// that uses them.
void RtfTables::addFont(int number, const Font &font) {
    // A full table still takes a new definition of a number it holds.
    if (number < 0 || (m_fonts.size() >= maxEntries && !m_fonts.contains(number)))
        return;
    m_fonts.insert(number, font);
}

void RtfTables::addColour(const QColor &colour) {
    // Colours are found by their position, so those past the limit are dropped and earlier indexes
    // stay valid.
    if (m_colours.size() < maxEntries)
        m_colours.append(colour);
}

int RtfTables::fontNumber(const rtf::CharState &chars, bool assoc) const {
    const int font = assoc ? chars.assoc.font : chars.ltr.font;
    if (font >= 0)
        return font;
    // An associated set with no font never borrows the left-to-right one.
    return assoc && m_defaultAssocFont >= 0 ? m_defaultAssocFont : m_defaultFont;
}

// Writers that give a right-to-left run only \f mean that font for its bytes.
const RtfTables::Font *RtfTables::bytesFont(const rtf::CharState &chars) const {
    // With rtlRun set, assoc.font -1 and ltr.font 3, font 3 is taken ahead of either default.
    const bool byF = chars.rtlRun && chars.assoc.font < 0 && chars.ltr.font >= 0;
    const auto font = m_fonts.constFind(byF ? chars.ltr.font : fontNumber(chars, chars.rtlRun));
    // Points into the hash, so it must not be kept across addFont.
    return font != m_fonts.cend() ? &*font : nullptr;
}

int RtfTables::codePageOf(const rtf::CharState &chars) const {
    const Font *font = bytesFont(chars);
    return font && font->codePage > 0 ? font->codePage : m_codePage;
}

SymbolFace RtfTables::symbolFaceOf(const rtf::CharState &chars) const {
    const Font *font = bytesFont(chars);
    return font ? font->face : SymbolFace::None;
}

int RtfTables::codePageOfFamily(const QString &family) const {
    for (const Font &font : m_fonts) {
        // Entries with code page 0 are passed over, so a later one of the same family can still
        // answer.
        if (font.codePage > 0 && font.family.compare(family, Qt::CaseInsensitive) == 0)
            return font.codePage;
    }
    return m_codePage;
}

QColor RtfTables::colourAt(int index) const {
    return index >= 0 && index < m_colours.size() ? m_colours.at(index) : QColor();
}

QTextCharFormat RtfTables::charFormat(const rtf::CharState &chars, bool assoc) const {
    const rtf::FontChoice &choice = assoc ? chars.assoc : chars.ltr;
    QTextCharFormat format;
    const auto font = m_fonts.constFind(fontNumber(chars, assoc));
    // A symbol face's text is read as the characters it draws, which the face's own symbol
    // table would not draw: they take the text's face.
    if (font != m_fonts.cend() && !font->family.isEmpty() && font->face == SymbolFace::None)
        format.setFontFamilies({font->family});
    // Dividing by 2.0 keeps half sizes: 25 gives 12.5 points.
    format.setFontPointSize(choice.halfPoints / 2.0);
    if (choice.bold)
        format.setFontWeight(QFont::Bold);
    if (choice.italic)
        format.setFontItalic(true);
    if (chars.underline)
        format.setFontUnderline(true);
    if (chars.strike)
        format.setFontStrikeOut(true);
    if (const QColor colour = colourAt(chars.colour); colour.isValid())
        format.setForeground(colour);
    // The default background of -1 gives an invalid colour, which leaves the property unset.
    if (const QColor colour = colourAt(chars.background); colour.isValid())
        format.setBackground(colour);
    if (chars.vertical == rtf::CharState::Superscript)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (chars.vertical == rtf::CharState::Subscript)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return format;
}
