// SPDX-License-Identifier: MIT
#include "rtftextwriter.h"

#include "codepages.h"
#include "footnotes.h"
#include "richtextsink.h"
#include "rtftables.h"
#include "textcharacters.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

// Gathers text into runs and passes it to the sink, holding each piece back until its format is
// settled. Bytes wait in m_bytes, are decoded onto the end of m_run, and the run is filtered and
// sent when the character state changes or a paragraph ends. Decoding waiting bytes before
// anything is added to m_run keeps the text in order. A paragraph mark waits too, until text or
// another mark follows, so finish() has to be the last call.
constexpr qreal twipsPerPixel = 15.0; // 1440 twips an inch, 96 pixels an inch

// Letters of the scripts that take the associated font properties.
bool isComplexScript(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0590 && u <= 0x08FF) || (u >= 0xFB1D && u <= 0xFDFF) ||
           (u >= 0xFE70 && u <= 0xFEFF);
}

QTextBlockFormat blockFormat(const rtf::ParaState &para) {
    QTextBlockFormat format;
    if (para.direction == rtf::ParaState::RightToLeft)
        format.setLayoutDirection(Qt::RightToLeft);
    else if (para.direction == rtf::ParaState::LeftToRight)
        format.setLayoutDirection(Qt::LeftToRight);
    switch (para.alignment) {
    case rtf::ParaState::Natural:
        break;
    case rtf::ParaState::Left:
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
    // The start and end indents stand on the sides the paragraph's direction gives them; a
    // paragraph of the control's direction keeps \li on the left, as it always stood.
    const bool rightToLeft = para.direction == rtf::ParaState::RightToLeft;
    const int start = para.startGiven ? para.startIndent : para.leftIndent;
    const int end = para.endGiven ? para.endIndent : para.rightIndent;
    if (const int left = rightToLeft ? end : start)
        format.setLeftMargin(left / twipsPerPixel);
    if (const int right = rightToLeft ? start : end)
        format.setRightMargin(right / twipsPerPixel);
    if (para.firstIndent)
        format.setTextIndent(para.firstIndent / twipsPerPixel);
    // A hanging first line in a right-to-left paragraph, as a list item's: its label stands in
    // the hang and the tab after it reaches the start indent, where the wrapped lines begin,
    // as Word's implicit stop there does. Qt measures this stop from the line's start and
    // turns a tab's side round in a right-to-left line, so the start side's stop is a right one.
    if (rightToLeft && para.firstIndent < 0)
        format.setTabPositions({QTextOption::Tab(-para.firstIndent / twipsPerPixel,
                                                 QTextOption::RightTab)});
    if (para.spaceBefore)
        format.setTopMargin(para.spaceBefore / twipsPerPixel);
    if (para.spaceAfter)
        format.setBottomMargin(para.spaceAfter / twipsPerPixel);
    if (para.lineSpacing > 0 && para.lineMultiple)
        format.setLineHeight(qBound(50.0, para.lineSpacing * 100.0 / 240.0, 500.0),
                             QTextBlockFormat::ProportionalHeight);
    else if (para.lineSpacing > 0)
        format.setLineHeight(para.lineSpacing / twipsPerPixel, QTextBlockFormat::MinimumHeight);
    else if (para.lineSpacing < 0)
        format.setLineHeight(-para.lineSpacing / twipsPerPixel, QTextBlockFormat::FixedHeight);
    return format;
}

} // namespace

RtfTextWriter::RtfTextWriter(RichTextSink &sink, const RtfTables &tables,
                             CodePageDecoders &decoders)
    : m_sink(sink), m_tables(tables), m_decoders(decoders) {}

// Text in another character state than the run's ends the run.
void RtfTextWriter::startRun(const rtf::GroupState &state) {
    // The old run is flushed before m_runChars changes, because flushRun() takes its formats from
    // there.
    if (!(state.chars == m_runChars)) {
        flushText();
        m_runChars = state.chars;
    }
    m_lastTextPara = state.para;
}

void RtfTextWriter::appendBytes(QByteArrayView bytes, const rtf::GroupState &state) {
    if (bytes.isEmpty() || state.chars.hidden)
        return;
    startRun(state);
    const int codePage = m_tables.codePageOf(state.chars);
    const SymbolFace face = m_tables.symbolFaceOf(state.chars);
    if (codePage != m_bytesCodePage || face != m_bytesFace) {
        flushBytes();
        m_bytesCodePage = codePage;
        m_bytesFace = face;
    }
    // Control characters other than the tab are dropped; the stretches between them are
    // taken whole.
    qsizetype from = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char b = bytes[i];
        if (static_cast<unsigned char>(b) < 0x20 && b != '\t') {
            m_bytes.append(bytes.sliced(from, i - from));
            from = i + 1;
        }
    }
    m_bytes.append(bytes.sliced(from));
}

void RtfTextWriter::appendText(QStringView text, const rtf::GroupState &state) {
    if (state.chars.hidden)
        return;
    startRun(state);
    flushBytes();
    const SymbolFace face = m_tables.symbolFaceOf(state.chars);
    if (face == SymbolFace::None) {
        m_run += text;
        return;
    }
    QString mapped = text.toString(); // \uN of a private-use code a symbol face draws
    mapSymbolText(face, mapped);
    m_run += mapped;
}

void RtfTextWriter::appendFormatted(QStringView text, const QTextCharFormat &format,
                                    const rtf::GroupState &state) {
    if (text.isEmpty() || state.chars.hidden)
        return;
    // The waiting text goes out first to keep the order; m_runChars stays, as this text brings its
    // own format.
    flushText();
    m_lastTextPara = state.para;
    send(text, format);
}

// Bytes in a symbol face are its characters; one it has no character for is read in the
// font's code page, as in any other font.
void RtfTextWriter::flushBytes() {
    if (m_bytes.isEmpty())
        return;
    if (m_bytesFace == SymbolFace::None) {
        m_run += m_decoders.decode(m_bytesCodePage, m_bytes);
    } else {
        for (const char b : std::as_const(m_bytes)) {
            if (const char32_t c = symbolCharacter(m_bytesFace, static_cast<unsigned char>(b)))
                m_run += QStringView(QChar::fromUcs4(c));
            else
                m_run += m_decoders.decode(m_bytesCodePage, QByteArrayView(&b, 1));
        }
    }
    m_bytes.resize(0); // keeps its buffer for the next run
}

// Writes the run, each character in the font properties of its script: complex-script
// letters in the associated set, other letters in the left-to-right set, and the rest in
// the set of the run's direction.
void RtfTextWriter::flushRun() {
    if (m_run.isEmpty())
        return;
    keepTextCharacters(m_run);
    // The filter may have emptied the run, and at(0) below needs a character.
    if (m_run.isEmpty())
        return;
    const QTextCharFormat ltr = m_tables.charFormat(m_runChars, false);
    const QTextCharFormat assoc = m_tables.charFormat(m_runChars, true);
    if (ltr == assoc) {
        send(m_run, ltr);
    } else {
        const auto takesAssoc = [this](QChar c) {
            // Vowel marks inside the ranges count as complex script even in a left-to-right run,
            // while a space follows rtlRun. Both halves of a surrogate pair get the same answer,
            // so a pair is not split.
            return isComplexScript(c) || (!c.isLetter() && m_runChars.rtlRun);
        };
        qsizetype start = 0;
        bool startAssoc = takesAssoc(m_run.at(0));
        // Running one step past the end sends the last stretch. In a left-to-right run of "ab", a
        // space and two Arabic letters, i = 3 sends the first three characters in ltr and i = 5
        // the other two in assoc.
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

void RtfTextWriter::flushText() {
    flushBytes();
    flushRun();
}

void RtfTextWriter::send(QStringView text, const QTextCharFormat &format) {
    if (text.isEmpty())
        return;
    placeParagraph(m_lastTextPara.depth);
    if (m_note == 0) {
        m_sink.text(text, format);
        return;
    }
    QTextCharFormat noted = format;
    noted.setProperty(FootnoteTextProperty, m_note);
    m_sink.text(text, noted);
}

void RtfTextWriter::setNote(int note) {
    flushText();
    m_note = note;
}

// A paragraph at another depth than the one before opens no paragraph of its own where it
// is: the one before ends as it stands, and the table opens, or closes, after it.
void RtfTextWriter::placeParagraph(int depth) {
    if (depth == m_sinkDepth) {
        if (m_markPending)
            m_sink.paragraphEnd(m_markFormat, m_markChars);
    } else {
        if (m_markPending)
            m_sink.finish(m_markFormat, m_markChars);
        m_sink.paragraphDepth(depth);
        m_sinkDepth = depth;
    }
    m_markPending = false;
}

void RtfTextWriter::endParagraph(const rtf::GroupState &state) {
    flushText();
    placeParagraph(state.para.depth);
    m_markPending = true;
    m_markFormat = blockFormat(state.para);
    m_markChars = m_tables.charFormat(state.chars, state.chars.rtlRun);
}

void RtfTextWriter::endCell(const rtf::GroupState &state) {
    flushText();
    const int depth = state.para.depth;
    if (m_markPending && depth == m_sinkDepth) {
        m_markPending = false;
        m_sink.cellEnd(m_markFormat, m_markChars);
        return;
    }
    placeParagraph(depth);
    m_sink.cellEnd(blockFormat(state.para), m_tables.charFormat(state.chars, state.chars.rtlRun));
}

void RtfTextWriter::endRow(const rtf::GroupState &state, const TableRowFormat &row) {
    flushText();
    const int depth = state.para.depth;
    if (m_sinkDepth < depth)
        return; // a row with no cell
    placeParagraph(depth);
    m_sink.rowEnd(row);
}

void RtfTextWriter::defineRow(const TableRowFormat &row) {
    flushText();
    m_sink.rowDefinition(row);
}

void RtfTextWriter::closeParagraph(const rtf::GroupState &state) {
    // Flushing comes before the test because sent text clears m_markPending.
    flushText();
    if (!m_markPending)
        endParagraph(state);
}

// Ends the last paragraph: with its own mark when it had one, else in the format of its text.
void RtfTextWriter::writeMark() {
    if (m_markPending)
        m_sink.paragraphEnd(m_markFormat, m_markChars);
    else
        m_sink.paragraphEnd(blockFormat(m_lastTextPara),
                            m_tables.charFormat(m_runChars, m_runChars.rtlRun));
    m_markPending = false;
}

void RtfTextWriter::appendNotes(const QTextDocument &notes) {
    flushText();
    if (m_sinkDepth != 0) // the notes follow a table that ends the text
        placeParagraph(0);
    writeMark();
    QTextBlockFormat rule;
    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                     QTextLength(QTextLength::PercentageLength, 100));
    m_sink.paragraphEnd(rule, {});
    for (QTextBlock block = notes.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            m_sink.text(it.fragment().text(), it.fragment().charFormat());
        if (block.next().isValid())
            m_sink.paragraphEnd(block.blockFormat(), block.charFormat());
    }
    m_markPending = true;
    m_markFormat = notes.lastBlock().blockFormat();
    m_markChars = notes.lastBlock().charFormat();
}

void RtfTextWriter::finish() {
    // Only after this flush does m_markPending tell whether the last paragraph had a mark of its
    // own.
    flushText();
    if (m_markPending)
        m_sink.finish(m_markFormat, m_markChars);
    else
        m_sink.finish(blockFormat(m_lastTextPara),
                      m_tables.charFormat(m_runChars, m_runChars.rtlRun));
}
