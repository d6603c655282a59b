// The reader's walk through the tokens: groups, destinations and the dispatch of control
// words by kind. What becomes of the text is in rtfoutput.cpp.

#include "rtfreader.h"

#include "richtextsink.h"
#include "rtftokenizer.h"

using rtf::Action;
using rtf::Destination;

namespace {

constexpr int maxTwips = 31680; // 22 inches, the largest length a word processor takes
constexpr int maxHalfPoints = 3276;
constexpr int maxUnicodeSkip = 255;
constexpr int maxFontName = 256;

int twips(int value) {
    return qBound(-maxTwips, value, maxTwips);
}

} // namespace

RtfReader::RtfReader(RichTextSink &sink) : m_sink(sink) {
    m_groups.emplace_back();
}

RtfReader::~RtfReader() = default;

void RtfReader::read(QByteArrayView data) {
    RtfTokenizer tokenizer(data);
    for (RtfToken t = tokenizer.next(); t.kind != RtfToken::End; t = tokenizer.next()) {
        if (m_overflowDepth > 0) {
            if (t.kind == RtfToken::GroupStart)
                ++m_overflowDepth;
            else if (t.kind == RtfToken::GroupEnd)
                --m_overflowDepth;
            else if (t.kind == RtfToken::Word && t.bytes == "bin")
                tokenizer.skipBinary(t.parameter);
            continue;
        }
        if (t.kind == RtfToken::GroupEnd && !closeGroup())
            break;
        token(t, tokenizer);
    }
    finish();
}

void RtfReader::token(const RtfToken &t, RtfTokenizer &tokenizer) {
    switch (t.kind) {
    case RtfToken::End:
    case RtfToken::GroupEnd:
        m_pendingSkip = 0;
        return;
    case RtfToken::GroupStart:
        m_pendingSkip = 0;
        openGroup();
        return;
    case RtfToken::Text: {
        const qsizetype skipped = qMin<qsizetype>(m_pendingSkip, t.bytes.size());
        m_pendingSkip -= int(skipped);
        textBytes(t.bytes.sliced(skipped));
        return;
    }
    default:
        break;
    }
    if (m_pendingSkip > 0) { // a fallback character of \uN, whatever it is
        --m_pendingSkip;
        if (t.kind == RtfToken::Word && t.bytes == "bin")
            tokenizer.skipBinary(t.parameter);
        return;
    }
    if (t.kind == RtfToken::Word)
        word(t, tokenizer);
    else if (t.kind == RtfToken::Symbol)
        controlSymbol(t.symbol);
    else
        textBytes(QByteArrayView(&t.symbol, 1));
}

void RtfReader::openGroup() {
    if (int(m_groups.size()) > maxGroupDepth) {
        m_overflowDepth = 1;
        return;
    }
    rtf::GroupState inner = state();
    inner.ignorable = false;
    inner.opensField = false;
    m_groups.push_back(inner);
}

// Ends the innermost group; false once the document's own group has ended.
bool RtfReader::closeGroup() {
    if (m_groups.size() == 1)
        return true;
    if (state().destination == Destination::FontTable)
        commitFont();
    if (state().opensField)
        endField();
    m_groups.pop_back();
    return m_groups.size() > 1;
}

void RtfReader::word(const RtfToken &t, RtfTokenizer &tokenizer) {
    rtf::GroupState &s = state();
    const bool ignorable = s.ignorable;
    s.ignorable = false;
    const rtf::Control *control = rtf::findControl(t.bytes);
    if (control && control->action == Action::Binary) {
        tokenizer.skipBinary(t.parameter);
        return;
    }
    if (s.destination == Destination::Skipped)
        return;
    if (!control) {
        if (ignorable)
            s.destination = Destination::Skipped;
        return;
    }
    if (control->kind == rtf::Kind::Destination) {
        destination(control->action);
        return;
    }
    if (ignorable) { // \* before a word that opens nothing: the group is not for us
        s.destination = Destination::Skipped;
        return;
    }
    if (control->action == Action::UnicodeSkip) {
        s.unicodeSkip = qBound(0, t.parameter, maxUnicodeSkip);
        return;
    }
    if (control->action == Action::Unicode) {
        const int unit = t.parameter < 0 ? t.parameter + 65536 : t.parameter;
        if (s.destination == Destination::Text && unit >= 0 && unit <= 0xFFFF) {
            const QChar character{char16_t(unit)};
            appendText(QStringView(&character, 1));
        }
        m_pendingSkip = s.unicodeSkip;
        return;
    }
    if (s.destination == Destination::FontTable || s.destination == Destination::ColourTable) {
        tableWord(control->action, t.parameter);
        return;
    }
    if (s.destination != Destination::Text)
        return;
    switch (control->kind) {
    case rtf::Kind::Flag:
        flag(control->action);
        break;
    case rtf::Kind::Toggle:
        value(control->action, !t.hasParameter || t.parameter != 0, true);
        break;
    case rtf::Kind::Value:
        value(control->action, t.parameter, t.hasParameter);
        break;
    case rtf::Kind::Symbol:
        appendText(QStringView(&control->character, 1));
        break;
    case rtf::Kind::Destination:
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
    case Action::Field:
        if (inText && !s.opensField) {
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
            if (!m_fields.back().symbol.isEmpty())
                s.destination = Destination::Skipped; // the field shows its character instead
        }
        break;
    default:
        s.destination = Destination::Skipped;
        break;
    }
}

void RtfReader::flag(Action action) {
    rtf::CharState &c = state().chars;
    rtf::ParaState &p = state().para;
    switch (action) {
    case Action::Pard:
        p = {};
        break;
    case Action::Plain:
        c = {};
        break;
    case Action::Par:
        if (!c.hidden)
            endParagraph();
        break;
    case Action::Row:
        endParagraph();
        break;
    case Action::Line:
        appendText(u"\u2028");
        break;
    case Action::Tab:
    case Action::Cell:
        appendText(u"\t");
        break;
    case Action::RtlPar:
        p.direction = rtf::ParaState::RightToLeft;
        break;
    case Action::LtrPar:
        p.direction = rtf::ParaState::LeftToRight;
        break;
    case Action::RtlCh:
        c.rtlRun = true;
        state().charClassFont = false;
        break;
    case Action::LtrCh:
        c.rtlRun = false;
        state().charClassFont = false;
        break;
    case Action::CharClass:
        state().charClassFont = true;
        break;
    case Action::AlignLeft:
        p.alignment = rtf::ParaState::Left;
        break;
    case Action::AlignRight:
        p.alignment = rtf::ParaState::Right;
        break;
    case Action::AlignCentre:
        p.alignment = rtf::ParaState::Centre;
        break;
    case Action::AlignJustify:
        p.alignment = rtf::ParaState::Justify;
        break;
    case Action::Super:
        c.vertical = rtf::CharState::Superscript;
        break;
    case Action::Sub:
        c.vertical = rtf::CharState::Subscript;
        break;
    case Action::NoSuperSub:
        c.vertical = rtf::CharState::Baseline;
        break;
    case Action::UnderlineNone:
        c.underline = false;
        break;
    case Action::Ansi:
        m_codePage = westernCodePage;
        break;
    case Action::Mac:
        m_codePage = 10000;
        break;
    case Action::Pc:
        m_codePage = 437;
        break;
    case Action::Pca:
        m_codePage = 850;
        break;
    default:
        break;
    }
}

void RtfReader::value(Action action, int v, bool given) {
    rtf::CharState &c = state().chars;
    rtf::ParaState &p = state().para;
    const int halfPoints = given ? qBound(2, v, maxHalfPoints) : 24;
    switch (action) {
    case Action::Bold:
        c.ltr.bold = v;
        break;
    case Action::Italic:
        c.ltr.italic = v;
        break;
    case Action::AssocBold:
        c.assoc.bold = v;
        break;
    case Action::AssocItalic:
        c.assoc.italic = v;
        break;
    case Action::Underline:
        c.underline = v;
        break;
    case Action::Strike:
        c.strike = v;
        break;
    case Action::Hidden:
        c.hidden = v;
        break;
    case Action::Font:
        c.ltr.font = given ? v : -1;
        break;
    case Action::AssocFont:
        if (!state().charClassFont)
            c.assoc.font = given ? v : -1;
        break;
    case Action::FontSize:
        c.ltr.halfPoints = halfPoints;
        break;
    case Action::AssocFontSize:
        c.assoc.halfPoints = halfPoints;
        break;
    case Action::Colour:
        c.colour = v;
        break;
    case Action::Background:
        c.background = v;
        break;
    case Action::Up:
        c.vertical = v ? rtf::CharState::Superscript : rtf::CharState::Baseline;
        break;
    case Action::Down:
        c.vertical = v ? rtf::CharState::Subscript : rtf::CharState::Baseline;
        break;
    case Action::LeftIndent:
        p.leftIndent = twips(v);
        break;
    case Action::RightIndent:
        p.rightIndent = twips(v);
        break;
    case Action::FirstIndent:
        p.firstIndent = twips(v);
        break;
    case Action::SpaceBefore:
        p.spaceBefore = qBound(0, v, maxTwips);
        break;
    case Action::SpaceAfter:
        p.spaceAfter = qBound(0, v, maxTwips);
        break;
    case Action::LineSpacing:
        p.lineSpacing = twips(v);
        break;
    case Action::LineMultiple:
        p.lineMultiple = v != 0;
        break;
    case Action::AnsiCodePage:
        m_codePage = v;
        break;
    case Action::DefaultFont:
        m_defaultFont = v;
        break;
    case Action::DefaultAssocFont:
        m_defaultAssocFont = v;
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
    if (symbol == '\\' || symbol == '{' || symbol == '}') {
        textBytes(QByteArrayView(&symbol, 1));
        return;
    }
    if (s.destination != Destination::Text)
        return;
    switch (symbol) {
    case '~':
        appendText(u"\u00A0");
        break;
    case '-':
        appendText(u"\u00AD");
        break;
    case '_':
        appendText(u"\u2011");
        break;
    case '\r':
    case '\n':
        endParagraph();
        break;
    default:
        break;
    }
}

void RtfReader::textBytes(QByteArrayView bytes) {
    switch (state().destination) {
    case Destination::Text:
        appendBytes(bytes);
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
            if (b != ';')
                continue;
            if (m_colours.size() < maxTableEntries)
                m_colours.append(m_colour.given
                                     ? QColor(m_colour.red, m_colour.green, m_colour.blue)
                                     : QColor());
            m_colour = {};
        }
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
    if (entry.number < 0 || (m_fonts.size() >= maxTableEntries && !m_fonts.contains(entry.number)))
        return;
    Font font;
    font.codePage = entry.codePage > 0 ? entry.codePage : codePageOfCharset(entry.charset);
    font.family =
        m_decoders.decode(font.codePage > 0 ? font.codePage : m_codePage, entry.name).trimmed();
    m_fonts.insert(entry.number, font);
}
