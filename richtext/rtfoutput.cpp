// What the reader does with the text it meets: bytes decoded in the code page of their
// font, runs of text in one character state, paragraph marks, SYMBOL fields, and the
// formats the sink receives.

#include "rtfreader.h"

#include "richtextsink.h"
#include "rtffield.h"

#include <QFont>

namespace {

constexpr qreal twipsPerPixel = 15.0; // 1440 twips an inch, 96 pixels an inch

// Letters of the scripts that take the associated font properties.
bool isComplexScript(QChar c) {
    // Whole blocks are tested, from Hebrew through Arabic and then their presentation forms, so
    // vowel marks and Arabic-Indic digits such as U+0660 count as well.
    const char16_t u = c.unicode();
    return (u >= 0x0590 && u <= 0x08FF) || (u >= 0xFB1D && u <= 0xFDFF) ||
           (u >= 0xFE70 && u <= 0xFEFF);
}

// Characters that cannot stand in a paragraph's text are dropped, a paragraph separator
// becomes a line separator, and a surrogate without its partner becomes U+FFFD.
void sanitise(QString &run) {
    QString out;
    out.reserve(run.size());
    for (qsizetype i = 0; i < run.size(); ++i) {
        const QChar c = run.at(i);
        const char16_t u = c.unicode();
        // Qt marks the start and end of a frame inside a document with U+FDD0 and U+FDD1, and an
        // embedded object with U+FFFC, so as plain text they would be mistaken for structure.
        if ((u < 0x20 && u != u'\t') || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC)
            continue;
        if (u == 0x2029) {
            out += QChar(QChar::LineSeparator);
        } else if (c.isHighSurrogate() && i + 1 < run.size() && run.at(i + 1).isLowSurrogate()) {
            out += c;
            // Takes the low half along with the high one; left for the next round, it would look
            // unpaired and be replaced.
            out += run.at(++i);
        } else if (c.isSurrogate()) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += c;
        }
    }
    run = out;
}

} // namespace

// A negative number means that no font was chosen. The associated set then tries its own default
// and, if that is unset too, the general one.
int RtfReader::fontNumber(const rtf::CharState &chars, bool assoc) const {
    const int font = assoc ? chars.assoc.font : chars.ltr.font;
    if (font >= 0)
        return font;
    return assoc && m_defaultAssocFont >= 0 ? m_defaultAssocFont : m_defaultFont;
}

// The code page of \'hh bytes and 8-bit text: that of the font of the run's direction.
int RtfReader::currentCodePage() const {
    // The run's direction decides, not the script, since the characters are unknown until the
    // bytes are decoded.
    const rtf::CharState &chars = m_groups.back().chars;
    const auto font = m_fonts.constFind(fontNumber(chars, chars.rtlRun));
    return font != m_fonts.cend() && font->codePage > 0 ? font->codePage : m_codePage;
}

void RtfReader::appendBytes(QByteArrayView bytes) {
    if (bytes.isEmpty() || state().chars.hidden)
        return;
    if (!(state().chars == m_runChars)) {
        // Has to come before m_runChars changes: the waiting text belongs to the old state and is
        // formatted from it.
        flushText();
        m_runChars = state().chars;
    }
    m_lastTextPara = state().para;
    const int codePage = currentCodePage();
    // Bytes pile up across calls while the code page stays the same, so the two halves of a
    // double-byte character are decoded together even when they arrive apart.
    if (codePage != m_bytesCodePage) {
        flushBytes();
        m_bytesCodePage = codePage;
    }
    for (const char b : bytes) {
        // Without the cast, bytes from 0x80 up are negative where char is signed, and would be
        // dropped as control characters.
        if (static_cast<unsigned char>(b) >= 0x20 || b == '\t')
            m_bytes += b;
    }
}

void RtfReader::appendText(QStringView text) {
    if (state().chars.hidden)
        return;
    if (!(state().chars == m_runChars)) {
        flushText();
        m_runChars = state().chars;
    }
    m_lastTextPara = state().para;
    // Bytes gathered earlier come before this text, so they are decoded into the run first.
    flushBytes();
    m_run += text;
}

void RtfReader::flushBytes() {
    if (m_bytes.isEmpty())
        return;
    m_run += m_decoders.decode(m_bytesCodePage, m_bytes);
    m_bytes.clear();
}

// Writes the run, each character in the font properties of its script: complex-script
// letters in the associated set, other letters in the left-to-right set, and the rest in
// the set of the run's direction.
void RtfReader::flushRun() {
    if (m_run.isEmpty())
        return;
    sanitise(m_run);
    if (m_run.isEmpty())
        return;
    const QTextCharFormat ltr = charFormat(m_runChars, false);
    const QTextCharFormat assoc = charFormat(m_runChars, true);
    if (ltr == assoc) {
        send(m_run, ltr);
    } else {
        const auto takesAssoc = [this](QChar c) {
            // Neither half of a surrogate pair is a letter by itself, so both get the same answer
            // and no cut falls inside a pair.
            return isComplexScript(c) || (!c.isLetter() && m_runChars.rtlRun);
        };
        qsizetype start = 0;
        bool startAssoc = takesAssoc(m_run.at(0));
        // Runs one step past the last character so that the final stretch is sent by the same
        // branch. In a right-to-left run, "ab 12" is cut at 2: "ab" goes out in the left-to-right
        // format and " 12" in the associated one.
        for (qsizetype i = 1; i <= m_run.size(); ++i) {
            const bool isAssoc = i < m_run.size() && takesAssoc(m_run.at(i));
            if (i == m_run.size() || isAssoc != startAssoc) {
                send(QStringView(m_run).sliced(start, i - start), startAssoc ? assoc : ltr);
                start = i;
                startAssoc = isAssoc;
            }
        }
    }
    m_run.clear();
}

void RtfReader::flushText() {
    flushBytes();
    flushRun();
}

void RtfReader::send(QStringView text, const QTextCharFormat &format) {
    if (text.isEmpty())
        return;
    // A paragraph mark is held back until more text comes, so that a mark at the very end opens no
    // empty paragraph. For a\par b\par the sink gets a, paragraphEnd, b and then finish.
    if (m_markPending) {
        m_sink.paragraphEnd(m_markFormat, m_markChars);
        m_markPending = false;
    }
    m_sink.text(text, format);
}

void RtfReader::endParagraph() {
    // Must run before the mark is set: sending this paragraph's text also delivers the mark of the
    // one before.
    flushText();
    // Still pending after the flush means no text came between two marks, so the empty paragraph
    // is passed on.
    if (m_markPending)
        m_sink.paragraphEnd(m_markFormat, m_markChars);
    m_markPending = true;
    m_markFormat = blockFormat(state().para);
    m_markChars = charFormat(state().chars, state().chars.rtlRun);
}

void RtfReader::finish() {
    flushText();
    if (m_markPending)
        m_sink.finish(m_markFormat, m_markChars);
    else
        m_sink.finish(blockFormat(m_lastTextPara), charFormat(m_runChars, m_runChars.rtlRun));
}

void RtfReader::checkSymbolField(Field &field) {
    if (field.symbolChecked)
        return;
    field.symbolChecked = true;
    const SymbolField symbol = parseSymbolField(m_decoders.decode(m_codePage, field.instruction));
    if (!symbol.valid)
        return;
    QString text;
    if (symbol.unicode) {
        // Codes that are no character leave the text empty, and endField() then writes nothing.
        if (symbol.code <= 0x10FFFF && !QChar::isSurrogate(symbol.code)) {
            const char32_t code = symbol.code;
            text = QString::fromUcs4(&code, 1);
        }
    } else {
        int codePage = m_codePage;
        for (const Font &font : m_fonts) {
            if (font.codePage > 0 && font.family.compare(symbol.font, Qt::CaseInsensitive) == 0) {
                codePage = font.codePage;
                break;
            }
        }
        // Nothing is lost here: parseSymbolField() sets unicode for codes above 255.
        const char byte = char(symbol.code);
        text = m_decoders.decode(codePage, QByteArrayView(&byte, 1));
    }
    sanitise(text);
    field.symbol = text;
    field.symbolFamily = symbol.font;
    field.symbolPoints = symbol.points;
}

// The end of a \field group: a SYMBOL field writes its character now, in the field's format
// with the font and size its instruction names.
void RtfReader::endField() {
    // Taken off the stack before any early return, so that an enclosing field is the last one
    // again.
    Field field = std::move(m_fields.back());
    m_fields.pop_back();
    checkSymbolField(field);
    if (field.symbol.isEmpty() || state().chars.hidden)
        return;
    // Text gathered before the field has to reach the sink ahead of the symbol, which bypasses the
    // run.
    flushText();
    QTextCharFormat format = charFormat(state().chars, state().chars.rtlRun);
    if (!field.symbolFamily.isEmpty())
        format.setFontFamilies({field.symbolFamily});
    if (field.symbolPoints > 0)
        format.setFontPointSize(field.symbolPoints);
    m_lastTextPara = state().para;
    send(field.symbol, format);
}

QColor RtfReader::colourAt(int index) const {
    // An index outside the table gives an invalid colour, which charFormat() leaves unset.
    return index >= 0 && index < m_colours.size() ? m_colours.at(index) : QColor();
}

QTextCharFormat RtfReader::charFormat(const rtf::CharState &chars, bool assoc) const {
    // Only font, size, bold and italic differ between the two sets; everything else below is
    // shared, so flushRun() often finds both formats equal.
    const rtf::FontChoice &choice = assoc ? chars.assoc : chars.ltr;
    QTextCharFormat format;
    const auto font = m_fonts.constFind(fontNumber(chars, assoc));
    if (font != m_fonts.cend() && !font->family.isEmpty())
        format.setFontFamilies({font->family});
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
    if (const QColor colour = colourAt(chars.background); colour.isValid())
        format.setBackground(colour);
    if (chars.vertical == rtf::CharState::Superscript)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (chars.vertical == rtf::CharState::Subscript)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return format;
}

QTextBlockFormat RtfReader::blockFormat(const rtf::ParaState &para) const {
    QTextBlockFormat format;
    if (para.direction == rtf::ParaState::RightToLeft)
        format.setLayoutDirection(Qt::RightToLeft);
    else if (para.direction == rtf::ParaState::LeftToRight)
        format.setLayoutDirection(Qt::LeftToRight);
    switch (para.alignment) {
    case rtf::ParaState::Natural:
        break;
    case rtf::ParaState::Left:
        // Without AlignAbsolute Qt swaps left and right in a right-to-left paragraph.
        format.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        break;
    case rtf::ParaState::Right:
        format.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        break;
    case rtf::ParaState::Centre:
        format.setAlignment(Qt::AlignHCenter);
        break;
    case rtf::ParaState::Justify:
        format.setAlignment(Qt::AlignJustify);
        break;
    }
    // Zero lengths stay unset. 720 twips make 48 pixels, and a negative first indent hangs the
    // first line.
    if (para.leftIndent)
        format.setLeftMargin(para.leftIndent / twipsPerPixel);
    if (para.rightIndent)
        format.setRightMargin(para.rightIndent / twipsPerPixel);
    if (para.firstIndent)
        format.setTextIndent(para.firstIndent / twipsPerPixel);
    if (para.spaceBefore)
        format.setTopMargin(para.spaceBefore / twipsPerPixel);
    if (para.spaceAfter)
        format.setBottomMargin(para.spaceAfter / twipsPerPixel);
    // As a multiple, 240 is single spacing, so 360 gives 150 percent. Otherwise a positive value
    // is the least height and a negative one the exact height: -300 fixes lines at 20 pixels.
    if (para.lineSpacing > 0 && para.lineMultiple)
        format.setLineHeight(qBound(50.0, para.lineSpacing * 100.0 / 240.0, 500.0),
                             QTextBlockFormat::ProportionalHeight);
    else if (para.lineSpacing > 0)
        format.setLineHeight(para.lineSpacing / twipsPerPixel, QTextBlockFormat::MinimumHeight);
    else if (para.lineSpacing < 0)
        format.setLineHeight(-para.lineSpacing / twipsPerPixel, QTextBlockFormat::FixedHeight);
    return format;
}
