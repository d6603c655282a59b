// SPDX-License-Identifier: MIT
#pragma once

#include "rtfstate.h"
#include "symbolfonts.h"

#include <QByteArray>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

class CodePageDecoders;
class RichTextSink;
struct TableRowFormat;
class RtfTables;
class QTextDocument;

// Writes the text an RTF reader meets into a sink: bytes decoded in the code page of their
// font, gathered into runs of one character state, each character in the font properties of
// its script, and paragraph marks. The tables are read, never changed, so they may grow
// while text is written.
class RtfTextWriter {
public:
    RtfTextWriter(RichTextSink &sink, const RtfTables &tables, CodePageDecoders &decoders);

    // 8-bit text and \'hh bytes in the state of their group.
    void appendBytes(QByteArrayView bytes, const rtf::GroupState &state);
    void appendText(QStringView text, const rtf::GroupState &state);
    // Text in a format of its own (a SYMBOL field's character).
    void appendFormatted(QStringView text, const QTextCharFormat &format,
                         const rtf::GroupState &state);
    void endParagraph(const rtf::GroupState &state);
    // \cell and \nestcell: ends the paragraph and its cell; a paragraph just ended (pandoc's
    // \par before \cell) is the cell's last.
    void endCell(const rtf::GroupState &state);
    // \row and \nestrow: ends the row of the table the paragraph stands in.
    void endRow(const rtf::GroupState &state, const TableRowFormat &row);
    // The row definition as it stands, for the rows that follow.
    void defineRow(const TableRowFormat &row);
    // Ends the paragraph unless one has just ended.
    void closeParagraph(const rtf::GroupState &state);
    // The text that follows is that of note `note`, and carries its number.
    void setNote(int note);
    // After the text: a paragraph closed by a rule, then the paragraphs of `notes`.
    void appendNotes(const QTextDocument &notes);
    // Writes what is waiting and gives the last paragraph its format.
    void finish();

private:
    void startRun(const rtf::GroupState &state);
    void flushBytes();
    void flushRun();
    void flushText();
    void send(QStringView text, const QTextCharFormat &format);
    void writeMark();
    // Writes the mark waiting, if any, and moves the sink to the depth of the paragraph that
    // follows.
    void placeParagraph(int depth);

    RichTextSink &m_sink;
    const RtfTables &m_tables;
    CodePageDecoders &m_decoders;

    // Text waiting to be written: bytes not yet decoded, then the run of decoded text, both
    // in the character state m_runChars.
    QByteArray m_bytes;
    int m_bytesCodePage = 0;
    SymbolFace m_bytesFace = SymbolFace::None;
    QString m_run;
    rtf::CharState m_runChars;
    rtf::ParaState m_lastTextPara;

    // A paragraph mark is written once something follows it, so that the document's last
    // mark ends its last paragraph instead of opening an empty one.
    bool m_markPending = false;
    int m_sinkDepth = 0; // the tables deep the sink is writing
    int m_note = 0;      // the footnote whose text this is, 0 for none
    QTextBlockFormat m_markFormat;
    QTextCharFormat m_markChars;
};
