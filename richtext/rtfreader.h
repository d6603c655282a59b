#pragma once

#include "codepages.h"
#include "rtfcontrols.h"
#include "rtfstate.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <vector>

class RichTextSink;
class RtfTokenizer;
struct RtfToken;

// Reads an RTF document into a sink: the body text with its character and paragraph
// formats; the font and colour tables as they bear on the text; fields through their
// result (a SYMBOL field through its character); headers, footers, the document
// information, the style sheet, pictures, objects, hidden text and unknown \* destinations
// left out.
// Any bytes are read to their end without fault: groups deeper than the limit are skipped,
// groups still open at the end of the data end there, and nothing taken from the data makes
// the reader keep more than a bounded amount beside the text it writes.
class RtfReader {
public:
    explicit RtfReader(RichTextSink &sink);
    ~RtfReader();

    void read(QByteArrayView data);

    static constexpr int maxGroupDepth = 512;
    static constexpr int maxTableEntries = 4096;
    static constexpr int maxFieldInstruction = 1024;

private:
    struct Font {
        QString family;
        int codePage = 0; // 0: the document's code page
    };
    struct FontEntry { // the font table entry being read
        int number = -1;
        int charset = 1;
        int codePage = 0;
        QByteArray name;
    };
    struct Field {
        QByteArray instruction;
        bool symbolChecked = false;
        QString symbol; // the character a SYMBOL field shows
        QString symbolFamily;
        qreal symbolPoints = 0;
    };
    struct Colour {
        int red = 0, green = 0, blue = 0;
        bool given = false;
    };

    rtf::GroupState &state() { return m_groups.back(); }
    void token(const RtfToken &token, RtfTokenizer &tokenizer);
    void openGroup();
    bool closeGroup();
    void word(const RtfToken &token, RtfTokenizer &tokenizer);
    void destination(rtf::Action action);
    void flag(rtf::Action action);
    void value(rtf::Action action, int value, bool given);
    void controlSymbol(char symbol);
    void textBytes(QByteArrayView bytes);
    void tableWord(rtf::Action action, int value);

    int currentCodePage() const;
    void appendBytes(QByteArrayView bytes);
    void appendText(QStringView text);
    void flushBytes();
    void flushRun();
    void flushText();
    void send(QStringView text, const QTextCharFormat &format);
    void endParagraph();
    void finish();

    void commitFont();
    void checkSymbolField(Field &field);
    void endField();

    int fontNumber(const rtf::CharState &chars, bool assoc) const;
    QTextCharFormat charFormat(const rtf::CharState &chars, bool assoc) const;
    QColor colourAt(int index) const;
    QTextBlockFormat blockFormat(const rtf::ParaState &para) const;

    RichTextSink &m_sink;
    std::vector<rtf::GroupState> m_groups;
    int m_overflowDepth = 0; // groups opened past maxGroupDepth, skipped whole
    int m_pendingSkip = 0;   // fallback characters still to skip after \uN

    int m_codePage = westernCodePage;
    int m_defaultFont = 0;
    int m_defaultAssocFont = -1;
    QHash<int, Font> m_fonts;
    FontEntry m_fontEntry;
    QList<QColor> m_colours; // invalid: automatic
    Colour m_colour;
    std::vector<Field> m_fields;
    CodePageDecoders m_decoders;

    // Text waiting to be written: bytes not yet decoded, then the run of decoded text, both
    // in the character state m_runChars.
    QByteArray m_bytes;
    int m_bytesCodePage = 0;
    QString m_run;
    rtf::CharState m_runChars;
    rtf::ParaState m_lastTextPara;

    // A paragraph mark is written once something follows it, so that the document's last
    // mark ends its last paragraph instead of opening an empty one.
    bool m_markPending = false;
    QTextBlockFormat m_markFormat;
    QTextCharFormat m_markChars;
};
