// SPDX-License-Identifier: MIT
// The reader's walk through the tokens: groups, destinations, the document's tables and the
// dispatch of control words by kind. What becomes of the text is in rtftextwriter.cpp.

#include "rtfreader.h"

#include "footnotes.h"
#include "rtffield.h"
#include "rtftokenizer.h"
#include "textcharacters.h"

using rtf::Action;
using rtf::Destination;

namespace {

constexpr int maxTwips = 31680; // 22 inches, the largest length a word processor takes
constexpr int maxHalfPoints = 3276;
constexpr int maxUnicodeSkip = 4; // writers give 0 to 2
constexpr int maxFontName = 256;
constexpr qreal twipsPerPixel = 15.0; // 1440 twips an inch, 96 pixels an inch

int twips(int value) {
    return qBound(-maxTwips, value, maxTwips);
}

// Text, a \'hh byte or an escaped \\, \{ or \} (a trail byte of a double-byte character may
// be one): the tokens that leave the group's state as it is.
bool isText(const RtfToken &t) {
    return t.kind == RtfToken::Text || t.kind == RtfToken::HexByte ||
           (t.kind == RtfToken::Symbol && (t.symbol == '\\' || t.symbol == '{' || t.symbol == '}'));
}

} // namespace

RtfReader::RtfReader(RichTextSink &sink)
    : m_sink(sink), m_writer(sink, m_tables, m_decoders) {
    m_groups.emplace_back();
}

RtfReader::~RtfReader() = default;

void RtfReader::read(QByteArrayView data) {
    RtfTokenizer tokenizer(data);
    for (RtfToken t = tokenizer.next(); t.kind != RtfToken::End; t = tokenizer.next()) {
        if (m_skipDepth > 0) {
            if (!skipToken(t, tokenizer))
                break;
            continue;
        }
        if (!isText(t))
            writeTextRun(); // the state it was gathered in is about to change
        if (t.kind == RtfToken::GroupEnd && !closeGroup())
            break;
        token(t, tokenizer);
    }
    writeTextRun();
    while (closeGroup()) { // groups still open at the end of the data end there
    }
    if (m_noteCount > 0 && m_notesPart > 0) {
        m_partWriters[m_notesPart - 1]->finish();
        m_writer.appendNotes(*m_notes);
    }
    m_writer.finish();
    if (m_titlePage || m_facingPages)
        m_sink.pageRules(m_titlePage, m_facingPages);
}

// A token of a group skipped whole, read only for where the group ends; false once that
// was the document's own group.
bool RtfReader::skipToken(const RtfToken &t, RtfTokenizer &tokenizer) {
    if (t.kind == RtfToken::GroupStart)
        ++m_skipDepth;
    else if (t.kind == RtfToken::GroupEnd && --m_skipDepth == 0)
        return closeGroup();
    else if (t.kind == RtfToken::Word && t.bytes == "bin")
        tokenizer.skipBinary(t.parameter);
    return true;
}

// The text's bytes gathered since the last token that was not text go to the writer in one
// call, in the state they share.
void RtfReader::writeTextRun() {
    if (m_textRun.isEmpty())
        return;
    writer().appendBytes(m_textRun, state());
    m_textRun.resize(0); // keeps its buffer for the next run
}

void RtfReader::token(const RtfToken &t, RtfTokenizer &tokenizer) {
    // The fallback of \uN is its text, \'hh bytes and escaped characters: a control word,
    // another control symbol or a group ends it, however many bytes \uc promised.
    const bool escapedByte = t.kind == RtfToken::Symbol && isText(t);
    if (!isText(t))
        m_pendingSkip = 0;
    switch (t.kind) {
    case RtfToken::End:
    case RtfToken::GroupEnd:
        break;
    case RtfToken::GroupStart:
        openGroup();
        break;
    case RtfToken::Text: {
        const qsizetype skipped = qMin<qsizetype>(m_pendingSkip, t.bytes.size());
        m_pendingSkip -= int(skipped);
        textBytes(t.bytes.sliced(skipped));
        break;
    }
    case RtfToken::Symbol:
        if (!escapedByte) {
            controlSymbol(t.symbol);
            break;
        }
        [[fallthrough]];
    case RtfToken::HexByte:
        if (m_pendingSkip > 0)
            --m_pendingSkip;
        else
            textBytes(QByteArrayView(&t.symbol, 1));
        break;
    case RtfToken::Word: {
        const Destination before = state().destination;
        word(t, tokenizer);
        // A group past the depth bound cannot give its state back when it ends, so one that
        // leaves its destination for another is skipped whole instead.
        if (m_extraDepth > 0 && state().destination != before) {
            state().destination = before;
            m_skipDepth = 1;
        }
        break;
    }
    }
}

// Past the depth bound, groups share the state of the deepest group kept, which comes back
// as it was when the last of them ends.
void RtfReader::openGroup() {
    if (int(m_groups.size()) > maxGroupDepth) {
        if (m_extraDepth++ == 0)
            m_beforeExtra = state();
        state().ignorable = false;
        return;
    }
    rtf::GroupState inner = state();
    inner.ignorable = false;
    inner.opensField = false;
    m_groups.push_back(inner);
}

// Ends the innermost group; false once the document's own group has ended.
bool RtfReader::closeGroup() {
    if (m_extraDepth > 0) {
        if (--m_extraDepth == 0)
            state() = m_beforeExtra;
        return true;
    }
    if (m_groups.size() == 1)
        return false;
    if (state().destination == Destination::FontTable)
        commitFont();
    if (state().opensField)
        endField();
    const int part = state().part;
    if (part != m_groups[m_groups.size() - 2].part)
        endPart(part);
    m_groups.pop_back();
    return m_groups.size() > 1;
}

// One dispatch function per kind of control word; a word the reader does not know is passed
// over, and so is the group it stands in when \* came before it.
void RtfReader::word(const RtfToken &t, RtfTokenizer &tokenizer) {
    rtf::GroupState &s = state();
    const bool ignorable = std::exchange(s.ignorable, false);
    const rtf::Control *control = rtf::findControl(t.bytes);
    if (ignorable && (!control || control->kind != rtf::Kind::Destination))
        s.destination = Destination::Skipped;
    if (!control)
        return;
    const bool inText = s.destination == Destination::Text;
    switch (control->kind) {
    case rtf::Kind::Destination:
        if (s.destination != Destination::Skipped)
            destination(control->action);
        break;
    case rtf::Kind::Encoding:
        encoding(control->action, t.parameter, tokenizer);
        break;
    case rtf::Kind::Flag:
        if (inText)
            flag(control->action);
        break;
    case rtf::Kind::Toggle:
        if (inText)
            value(control->action, !t.hasParameter || t.parameter != 0, true);
        break;
    case rtf::Kind::Value:
        if (inText)
            value(control->action, t.parameter, t.hasParameter);
        else if (s.destination == Destination::FontTable ||
                 s.destination == Destination::ColourTable)
            tableWord(control->action, t.parameter);
        break;
    case rtf::Kind::Symbol:
        if (inText)
            writer().appendText(QStringView(&control->character, 1), s);
        break;
    }
}

void RtfReader::destination(Action action) {
    rtf::GroupState &s = state();
    const bool inText = s.destination == Destination::Text;
    switch (action) {
    case Action::FontTable:
        s.destination = inText ? Destination::FontTable : Destination::Skipped;
        m_fontEntry = {};
        break;
    case Action::ColourTable:
        s.destination = inText ? Destination::ColourTable : Destination::Skipped;
        m_colour = {};
        break;
    case Action::Field: // past the depth bound a field shows its result, nothing more
        if (inText && !s.opensField && m_extraDepth == 0) {
            s.opensField = true;
            m_fields.emplace_back();
        }
        break;
    case Action::FieldInstruction:
        s.destination =
            inText && !m_fields.empty() ? Destination::FieldInstruction : Destination::Skipped;
        break;
    case Action::FieldResult:
        if (inText && !m_fields.empty()) {
            checkSymbolField(m_fields.back());
            if (!m_fields.back().symbol.isEmpty() || m_fields.back().pageNumber)
                s.destination = Destination::Skipped; // the field shows its character instead
        }
        break;
    case Action::Header:
    case Action::HeaderLeft:
    case Action::HeaderFirst:
    case Action::Footer:
    case Action::FooterLeft:
    case Action::FooterFirst:
        openPart(DocumentParts::Part(int(action) - int(Action::Header)));
        break;
    case Action::Footnote:
        openFootnote();
        break;
    case Action::Wrapper:
        if (inText || s.destination == Destination::Wrapper)
            s.destination = Destination::Wrapper;
        else
            s.destination = Destination::Skipped;
        break;
    case Action::Wrapped:
        if (s.destination == Destination::Wrapper)
            s.destination = Destination::Text;
        break;
    case Action::TableProps:
        if (!inText)
            s.destination = Destination::Skipped;
        break;
    default:
        s.destination = Destination::Skipped;
        break;
    }
}

void RtfReader::encoding(Action action, int v, RtfTokenizer &tokenizer) {
    rtf::GroupState &s = state();
    switch (action) {
    case Action::Binary:
        // A length past the data is a fault of its group alone: the rest of the group is
        // passed over, and what follows the group is read.
        if (!tokenizer.skipBinary(v))
            m_skipDepth = 1;
        break;
    case Action::UnicodeSkip:
        s.unicodeSkip = qBound(0, v, maxUnicodeSkip);
        break;
    case Action::Unicode: {
        const int unit = v < 0 ? v + 65536 : v;
        if (s.destination == Destination::Text && unit >= 0 && unit <= 0xFFFF) {
            const QChar character{char16_t(unit)};
            writer().appendText(QStringView(&character, 1), s);
        }
        m_pendingSkip = s.unicodeSkip;
        break;
    }
    default:
        break;
    }
}

// A flag acts on the text (a break or a tab for the writer), the paragraph, the characters or
// the document's code page, by the area its word belongs to.
void RtfReader::flag(Action action) {
    if (!textFlag(action) && !paragraphFlag(state().para, action) &&
        !characterFlag(state(), action) && !rowFlag(action))
        codePageFlag(action);
}

bool RtfReader::textFlag(Action action) {
    switch (action) {
    case Action::Par:
        if (!state().chars.hidden)
            writer().endParagraph(state());
        return true;
    // Cells and rows of paragraphs that \intbl does not put in a table read as tabs and
    // paragraphs, as older writers meant them.
    case Action::Row:
        if (state().para.depth > 0)
            writer().endRow(state(), m_row);
        else
            writer().endParagraph(state());
        return true;
    case Action::Cell:
        if (state().para.depth > 0)
            writer().endCell(state());
        else
            writer().appendText(u"\t", state());
        return true;
    case Action::Line:
        writer().appendText(u"\u2028", state());
        return true;
    case Action::Tab:
        writer().appendText(u"\t", state());
        return true;
    case Action::FootnoteMark:
        footnoteMark();
        return true;
    case Action::PageNumber:
        pageNumber(m_tables.charFormat(state().chars, state().chars.rtlRun));
        return true;
    case Action::TitlePage:
        m_titlePage = true;
        return true;
    case Action::FacingPages:
        m_facingPages = true;
        return true;
    default:
        return false;
    }
}

bool RtfReader::paragraphFlag(rtf::ParaState &p, Action action) {
    switch (action) {
    case Action::Pard:
        p = {};
        return true;
    case Action::RtlPar:
        p.direction = rtf::ParaState::RightToLeft;
        return true;
    case Action::LtrPar:
        p.direction = rtf::ParaState::LeftToRight;
        return true;
    case Action::InTable:
        p.depth = qMax(p.depth, 1);
        return true;
    case Action::AlignLeft:
        p.alignment = rtf::ParaState::Left;
        return true;
    case Action::AlignRight:
        p.alignment = rtf::ParaState::Right;
        return true;
    case Action::AlignCentre:
        p.alignment = rtf::ParaState::Centre;
        return true;
    case Action::AlignJustify:
        p.alignment = rtf::ParaState::Justify;
        return true;
    default:
        return false;
    }
}

bool RtfReader::characterFlag(rtf::GroupState &s, Action action) {
    rtf::CharState &c = s.chars;
    switch (action) {
    case Action::Plain:
        c = {};
        return true;
    case Action::RtlCh:
        c.rtlRun = true;
        s.charClassFont = false;
        return true;
    case Action::LtrCh:
        c.rtlRun = false;
        s.charClassFont = false;
        return true;
    case Action::CharClass:
        s.charClassFont = true;
        return true;
    case Action::Super:
        c.vertical = rtf::CharState::Superscript;
        return true;
    case Action::Sub:
        c.vertical = rtf::CharState::Subscript;
        return true;
    case Action::NoSuperSub:
        c.vertical = rtf::CharState::Baseline;
        return true;
    case Action::UnderlineNone:
        c.underline = false;
        return true;
    default:
        return false;
    }
}

void RtfReader::codePageFlag(Action action) {
    switch (action) {
    case Action::Ansi:
        m_tables.setCodePage(westernCodePage);
        break;
    case Action::Mac:
        m_tables.setCodePage(10000);
        break;
    case Action::Pc:
        m_tables.setCodePage(437);
        break;
    case Action::Pca:
        m_tables.setCodePage(850);
        break;
    default:
        break;
    }
}

// A toggle or a value sets a character property, a paragraph length or a document default.
void RtfReader::value(Action action, int v, bool given) {
    if (!characterValue(state(), action, v, given) && !paragraphValue(state().para, action, v) &&
        !rowValue(action, v))
        documentValue(action, v);
}

bool RtfReader::characterValue(rtf::GroupState &s, Action action, int v, bool given) {
    rtf::CharState &c = s.chars;
    const int halfPoints = given ? qBound(2, v, maxHalfPoints) : 24;
    switch (action) {
    case Action::Bold:
        c.ltr.bold = v;
        return true;
    case Action::Italic:
        c.ltr.italic = v;
        return true;
    case Action::AssocBold:
        c.assoc.bold = v;
        return true;
    case Action::AssocItalic:
        c.assoc.italic = v;
        return true;
    case Action::Underline:
        c.underline = v;
        return true;
    case Action::Strike:
        c.strike = v;
        return true;
    case Action::Hidden:
        c.hidden = v;
        return true;
    case Action::Font:
        c.ltr.font = given ? v : -1;
        return true;
    case Action::AssocFont:
        if (!s.charClassFont)
            c.assoc.font = given ? v : -1;
        return true;
    case Action::FontSize:
        c.ltr.halfPoints = halfPoints;
        return true;
    case Action::AssocFontSize:
        c.assoc.halfPoints = halfPoints;
        return true;
    case Action::Colour:
        c.colour = v;
        return true;
    case Action::Background:
        c.background = v;
        return true;
    case Action::Up:
        c.vertical = v ? rtf::CharState::Superscript : rtf::CharState::Baseline;
        return true;
    case Action::Down:
        c.vertical = v ? rtf::CharState::Subscript : rtf::CharState::Baseline;
        return true;
    default:
        return false;
    }
}

bool RtfReader::paragraphValue(rtf::ParaState &p, Action action, int v) {
    switch (action) {
    case Action::LeftIndent:
        p.leftIndent = twips(v);
        return true;
    case Action::RightIndent:
        p.rightIndent = twips(v);
        return true;
    case Action::StartIndent:
        p.startIndent = twips(v);
        p.startGiven = true;
        return true;
    case Action::EndIndent:
        p.endIndent = twips(v);
        p.endGiven = true;
        return true;
    case Action::FirstIndent:
        p.firstIndent = twips(v);
        return true;
    case Action::SpaceBefore:
        p.spaceBefore = qBound(0, v, maxTwips);
        return true;
    case Action::SpaceAfter:
        p.spaceAfter = qBound(0, v, maxTwips);
        return true;
    case Action::LineSpacing:
        p.lineSpacing = twips(v);
        return true;
    case Action::LineMultiple:
        p.lineMultiple = v != 0;
        return true;
    case Action::TableDepth:
        p.depth = qBound(0, v, DocumentSink::maxDepth);
        return true;
    default:
        return false;
    }
}

// The words of a row's definition: its direction, and each cell's borders, merges and
// shading, which \cellx closes with the cell's far boundary.
bool RtfReader::rowFlag(Action action) {
    switch (action) {
    case Action::RowDefaults:
        m_row = {};
        m_cell = {};
        m_border = nullptr;
        m_lastBoundary = 0;
        writer().defineRow(m_row);
        return true;
    case Action::RightToLeftRow:
        m_row.rightToLeft = true;
        writer().defineRow(m_row);
        return true;
    case Action::LeftToRightRow:
        m_row.rightToLeft = false;
        writer().defineRow(m_row);
        return true;
    case Action::BorderTop:
        m_border = &m_cell.top;
        return true;
    case Action::BorderLeft:
        m_border = &m_cell.left;
        return true;
    case Action::BorderBottom:
        m_border = &m_cell.bottom;
        return true;
    case Action::BorderRight:
        m_border = &m_cell.right;
        return true;
    case Action::RowBorder: // the row's own borders are drawn by its cells'
        m_border = nullptr;
        return true;
    case Action::BorderOn:
        if (m_border && m_border->width <= 0)
            m_border->width = 1;
        return true;
    case Action::BorderNone:
        if (m_border)
            m_border->width = 0;
        return true;
    case Action::MergeFirst:
    case Action::VerticalMergeFirst:
        return true;
    case Action::Merge:
        m_cell.mergesWithPrevious = true;
        return true;
    case Action::VerticalMerge:
        m_cell.mergesWithAbove = true;
        return true;
    default:
        return false;
    }
}

bool RtfReader::rowValue(Action action, int v) {
    switch (action) {
    case Action::CellBoundary: {
        const int boundary = twips(v);
        if (m_row.cells.size() < maxRowCells) {
            m_cell.width = qMax(1, boundary - m_lastBoundary) / twipsPerPixel;
            m_row.cells.append(m_cell);
        }
        m_lastBoundary = boundary;
        m_cell = {};
        m_border = nullptr;
        writer().defineRow(m_row);
        return true;
    }
    case Action::BorderWidth:
        if (m_border)
            m_border->width = qBound(1, v, 300) / twipsPerPixel; // 15 twips to 20 points
        return true;
    case Action::BorderColour:
        if (m_border)
            m_border->colour = m_tables.colour(v);
        return true;
    case Action::CellShading:
        m_cell.shading = m_tables.colour(v);
        return true;
    default:
        return false;
    }
}

void RtfReader::documentValue(Action action, int v) {
    switch (action) {
    case Action::AnsiCodePage:
        m_tables.setCodePage(v);
        break;
    case Action::DefaultFont:
        m_tables.setDefaultFont(v);
        break;
    case Action::DefaultAssocFont:
        m_tables.setDefaultAssocFont(v);
        break;
    default:
        break;
    }
}

void RtfReader::controlSymbol(char symbol) {
    rtf::GroupState &s = state();
    if (symbol == '*') {
        s.ignorable = true;
        return;
    }
    if (s.destination != Destination::Text)
        return;
    switch (symbol) {
    case '~':
        writer().appendText(u"\u00A0", s);
        break;
    case '-':
        writer().appendText(u"\u00AD", s);
        break;
    case '_':
        writer().appendText(u"\u2011", s);
        break;
    case '\r':
    case '\n':
        writer().endParagraph(s);
        break;
    default:
        break;
    }
}

void RtfReader::textBytes(QByteArrayView bytes) {
    switch (state().destination) {
    case Destination::Text:
        if (bytes.size() == 1)
            m_textRun.append(bytes.front()); // a \'hh byte, the most frequent
        else
            m_textRun.append(bytes);
        break;
    case Destination::FontTable:
        for (const char b : bytes) {
            if (b == ';')
                commitFont();
            else if (m_fontEntry.name.size() < maxFontName)
                m_fontEntry.name += b;
        }
        break;
    case Destination::ColourTable:
        for (const char b : bytes) {
            if (b == ';')
                commitColour();
        }
        break;
    case Destination::Wrapper:
        break;
    case Destination::FieldInstruction: {
        QByteArray &instruction = m_fields.back().instruction;
        instruction +=
            bytes.first(qMin<qsizetype>(bytes.size(), maxFieldInstruction - instruction.size()));
        break;
    }
    case Destination::Skipped:
        break;
    }
}

void RtfReader::tableWord(Action action, int v) {
    switch (action) {
    case Action::Font:
        if (!m_fontEntry.name.isEmpty())
            commitFont();
        m_fontEntry = {};
        m_fontEntry.number = v;
        break;
    case Action::FontCharset:
        m_fontEntry.charset = v;
        break;
    case Action::FontCodePage:
        m_fontEntry.codePage = v;
        break;
    case Action::Red:
        m_colour.red = qBound(0, v, 255);
        m_colour.given = true;
        break;
    case Action::Green:
        m_colour.green = qBound(0, v, 255);
        m_colour.given = true;
        break;
    case Action::Blue:
        m_colour.blue = qBound(0, v, 255);
        m_colour.given = true;
        break;
    default:
        break;
    }
}

void RtfReader::commitFont() {
    FontEntry entry = std::exchange(m_fontEntry, {});
    RtfTables::Font font;
    font.codePage = entry.codePage > 0 ? entry.codePage : codePageOfCharset(entry.charset);
    font.family =
        m_decoders.decode(font.codePage > 0 ? font.codePage : m_tables.codePage(), entry.name)
            .trimmed();
    font.face = symbolFaceOf(font.family);
    m_tables.addFont(entry.number, font);
}

void RtfReader::commitColour() {
    const ColourEntry entry = std::exchange(m_colour, {});
    m_tables.addColour(entry.given ? QColor(entry.red, entry.green, entry.blue) : QColor());
}

void RtfReader::checkSymbolField(Field &field) {
    if (field.symbolChecked)
        return;
    field.symbolChecked = true;
    const SymbolField symbol =
        parseSymbolField(m_decoders.decode(m_tables.codePage(), field.instruction));
    if (!symbol.valid) {
        field.pageNumber = state().part > 0 && m_isPagePart[state().part - 1] &&
                           isPageField(m_decoders.decode(m_tables.codePage(), field.instruction));
        return;
    }
    QString text;
    if (symbol.unicode) {
        if (symbol.code <= 0x10FFFF && !QChar::isSurrogate(symbol.code)) {
            const char32_t code = symbol.code;
            text = QString::fromUcs4(&code, 1);
        }
    } else {
        const char byte = char(symbol.code);
        text = m_decoders.decode(m_tables.codePageOfFamily(symbol.font), QByteArrayView(&byte, 1));
    }
    // A code the field's symbol face draws is that face's character, whichever way it came,
    // drawn in the text's face as the face's other text is.
    field.symbolFamily = symbol.font;
    if (const char32_t drawn = symbolCharacter(symbolFaceOf(symbol.font),
                                               !symbol.unicode ? symbol.code & 0xFF
                                               : symbol.code >= 0xF000 ? symbol.code : 0)) {
        text = QString::fromUcs4(&drawn, 1);
        field.symbolFamily.clear();
    }
    keepTextCharacters(text);
    field.symbol = text;
    field.symbolPoints = symbol.points;
}

// The end of a \field group: a SYMBOL field writes its character now, in the field's format
// with the font and size its instruction names.
void RtfReader::endField() {
    Field field = std::move(m_fields.back());
    m_fields.pop_back();
    checkSymbolField(field);
    const rtf::GroupState &s = state();
    if (field.pageNumber && s.destination == Destination::Text)
        pageNumber(m_tables.charFormat(s.chars, s.chars.rtlRun));
    if (field.symbol.isEmpty())
        return;
    QTextCharFormat format = m_tables.charFormat(s.chars, s.chars.rtlRun);
    if (!field.symbolFamily.isEmpty())
        format.setFontFamilies({field.symbolFamily});
    if (field.symbolPoints > 0)
        format.setFontPointSize(field.symbolPoints);
    writer().appendFormatted(field.symbol, format, s);
}

RtfTextWriter &RtfReader::writer() {
    const int part = state().part;
    return part == 0 ? m_writer : *m_partWriters[part - 1];
}

// A header or footer of the body, the first of its kind, goes to the sink's page part when
// the sink keeps one; any other is passed over.
void RtfReader::openPart(DocumentParts::Part part) {
    rtf::GroupState &s = state();
    RichTextSink *sink = s.destination == Destination::Text && s.part == 0 && m_extraDepth == 0
                             ? m_sink.pagePart(part)
                             : nullptr;
    if (!sink) {
        s.destination = Destination::Skipped;
        return;
    }
    m_partWriters.push_back(std::make_unique<RtfTextWriter>(*sink, m_tables, m_decoders));
    m_isPagePart.push_back(true);
    s.part = int(m_partWriters.size());
}

// A footnote of the body: its text goes to the notes, one after another.
void RtfReader::openFootnote() {
    rtf::GroupState &s = state();
    if (s.destination != Destination::Text || s.part != 0 || m_extraDepth > 0) {
        s.destination = Destination::Skipped;
        return;
    }
    if (m_notesPart == 0) {
        m_notes = std::make_unique<QTextDocument>();
        m_notesSink = std::make_unique<DocumentSink>(*m_notes);
        m_partWriters.push_back(
            std::make_unique<RtfTextWriter>(*m_notesSink, m_tables, m_decoders));
        m_isPagePart.push_back(false);
        m_notesPart = int(m_partWriters.size());
    }
    m_partWriters[m_notesPart - 1]->setNote(++m_noteCount);
    s.part = m_notesPart;
}

// The end of a part's group: a note ends its paragraph, a header or footer its document.
void RtfReader::endPart(int part) {
    RtfTextWriter &partWriter = *m_partWriters[part - 1];
    if (part == m_notesPart)
        partWriter.closeParagraph(state());
    else
        partWriter.finish();
}

// \chftn: the number of the note, in the body the one that follows, in a note its own.
void RtfReader::footnoteMark() {
    const int part = state().part;
    if (part != 0 && part != m_notesPart)
        return;
    const int note = part == 0 ? m_noteCount + 1 : m_noteCount;
    QTextCharFormat format = m_tables.charFormat(state().chars, state().chars.rtlRun);
    if (part == 0)
        format.setProperty(FootnoteMarkProperty, note);
    writer().appendFormatted(QString::number(note), format, state());
}

// The page's number in a header or footer, written as a field the print fills in.
void RtfReader::pageNumber(const QTextCharFormat &format) {
    const int part = state().part;
    if (part == 0 || !m_isPagePart[part - 1])
        return;
    QTextCharFormat field = format;
    field.setProperty(DocumentParts::PageNumberProperty, true);
    writer().appendFormatted(u"#", field, state());
}
