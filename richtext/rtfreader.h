// SPDX-License-Identifier: MIT
#pragma once

#include "codepages.h"
#include "documentparts.h"
#include "documentsink.h"
#include "rtfcontrols.h"
#include "rtfstate.h"
#include "rtftables.h"
#include "richtextsink.h"
#include "rtftextwriter.h"

#include <QByteArray>
#include <QString>
#include <QTextDocument>
#include <memory>
#include <vector>

class RichTextSink;
class RtfTokenizer;
struct RtfToken;

// Reads an RTF document into a sink: the body text with its character and paragraph
// formats; tables as rows of cells, nested, with their widths, borders, shading and merges;
// the font and colour tables as they bear on the text, a symbol face's text as the
// characters the face draws; fields through their
// result (a SYMBOL field through its character); an object through its result, a text box
// where it stands, the Unicode twin of \upr in place of its 8-bit one; footnotes as their
// marks and, after the text, a rule and the notes in order; page headers and footers into
// the sink's page parts, out of the text. The document information, the style sheet,
// pictures, hidden text and unknown \* destinations are left out.
// The walk through the tokens keeps the groups, fills the document's tables and hands the
// text to a writer that reads those tables.
// Any bytes are read to their end without fault: groups deeper than the limit go on in the
// state of the deepest group kept, groups still open at the end of the data end there, and
// nothing taken from the data makes the reader keep more than a bounded amount beside the
// text it writes.
class RtfReader {
public:
    explicit RtfReader(RichTextSink &sink);
    ~RtfReader();

    void read(QByteArrayView data);

    static constexpr int maxGroupDepth = 512;
    static constexpr int maxFieldInstruction = 1024;
    static constexpr int maxRowCells = 64;

private:
    struct FontEntry { // the font table entry being read
        int number = -1;
        int charset = 1;
        int codePage = 0;
        QByteArray name;
    };
    struct ColourEntry { // the colour table entry being read
        int red = 0, green = 0, blue = 0;
        bool given = false;
    };
    struct Field {
        QByteArray instruction;
        bool symbolChecked = false;
    bool pageNumber = false; // a PAGE field in a header or footer, numbered when printed
        QString symbol; // the character a SYMBOL field shows
        QString symbolFamily;
        qreal symbolPoints = 0;
    };

    rtf::GroupState &state() { return m_groups.back(); }
    void token(const RtfToken &token, RtfTokenizer &tokenizer);
    bool skipToken(const RtfToken &token, RtfTokenizer &tokenizer);
    void openGroup();
    bool closeGroup();
    void word(const RtfToken &token, RtfTokenizer &tokenizer);
    void destination(rtf::Action action);
    void encoding(rtf::Action action, int value, RtfTokenizer &tokenizer);
    void flag(rtf::Action action);
    bool textFlag(rtf::Action action);
    static bool paragraphFlag(rtf::ParaState &p, rtf::Action action);
    bool rowFlag(rtf::Action action);
    bool rowValue(rtf::Action action, int value);
    static bool characterFlag(rtf::GroupState &s, rtf::Action action);
    void codePageFlag(rtf::Action action);
    void value(rtf::Action action, int value, bool given);
    static bool characterValue(rtf::GroupState &s, rtf::Action action, int value, bool given);
    static bool paragraphValue(rtf::ParaState &p, rtf::Action action, int value);
    void documentValue(rtf::Action action, int value);
    void tableWord(rtf::Action action, int value);
    void controlSymbol(char symbol);
    void textBytes(QByteArrayView bytes);
    void writeTextRun();

    void commitFont();
    void commitColour();
    void checkSymbolField(Field &field);
    void endField();
    RtfTextWriter &writer();
    void openPart(DocumentParts::Part part);
    void openFootnote();
    void endPart(int part);
    void footnoteMark();
    void pageNumber(const QTextCharFormat &format);

    std::vector<rtf::GroupState> m_groups;
    int m_extraDepth = 0; // groups open past maxGroupDepth, in the state of the deepest kept
    rtf::GroupState m_beforeExtra; // that state when the first of them opened
    int m_skipDepth = 0;           // the depth inside a group past the bound, skipped whole
    int m_pendingSkip = 0;         // fallback bytes still to skip after \uN
    QByteArray m_textRun;          // text bytes not yet written, in the current group's state

    // The table row being defined, \trowd … \cellx, and the cell and border its words set.
    TableRowFormat m_row;
    TableRowFormat::Cell m_cell;
    TableRowFormat::Border *m_border = nullptr;
    int m_lastBoundary = 0;

    RtfTables m_tables;
    FontEntry m_fontEntry;
    ColourEntry m_colour;
    std::vector<Field> m_fields;
    CodePageDecoders m_decoders;
    RichTextSink &m_sink;
    RtfTextWriter m_writer;
    // The writers of the page parts and of the footnotes, by GroupState::part - 1.
    std::vector<std::unique_ptr<RtfTextWriter>> m_partWriters;
    std::vector<bool> m_isPagePart; // beside them: a page part, not the notes
    // The footnotes' text, written after the body's; made at the first note.
    std::unique_ptr<QTextDocument> m_notes;
    std::unique_ptr<DocumentSink> m_notesSink;
    int m_notesPart = 0;
    int m_noteCount = 0;
    bool m_titlePage = false;
    bool m_facingPages = false;
};
