// SPDX-License-Identifier: MIT
#include "rtfwriter.h"

#include "cp1256.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace {

// Builds the RTF text: control words, groups and escaped text, with line breaks between
// tokens as word processors put them (never where a reader would take them for text).
class RtfOut {
public:
    // `file` is handed to encode1256 with each text; nothing in this class opens or writes a file.
    explicit RtfOut(QString file) : m_file(std::move(file)) {}

    // Appends the controls as they stand, unescaped, so text must never come this way. One string
    // may hold several controls. If it ends in a space, that space already ends the last control;
    // if not, m_delimit asks text() to add one.
    RtfOut &word(const char *controls) {
        breakLineIfLong();
        m_out += controls;
        m_delimit = !m_out.endsWith(' ');
        return *this;
    }
    // A brace ends the control word before it, so no delimiter is owed afterwards.
    RtfOut &open() {
        breakLineIfLong();
        m_out += '{';
        m_delimit = false;
        return *this;
    }
    RtfOut &close() {
        m_out += '}';
        m_delimit = false;
        return *this;
    }
    // Encodes to code page 1256 first and then works byte by byte: alef, byte 0xC7, becomes \'c7.
    // A line is broken here only before an escape, so a run of ASCII stays whole however long it
    // is.
    RtfOut &text(const QString &text) {
        for (const char byte : encode1256(text, m_file)) {
            const auto b = static_cast<unsigned char>(byte);
            if (b >= 0x80) {
                breakLineIfLong();
                m_out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
                m_delimit = false;
                continue;
            }
            // Without this space `\b` followed by `12` would read as `\b12`, and a space that
            // begins the text would be swallowed as the delimiter. It is added only once a byte is
            // really written, so an empty text leaves the request standing.
            if (m_delimit) {
                m_out += ' ';
                m_delimit = false;
            }
            // A raw brace would open or close a group and upset the nesting of all that follows.
            if (byte == '\\' || byte == '{' || byte == '}')
                m_out += '\\';
            m_out += byte;
        }
        return *this;
    }
    // The joined bytes are a temporary that lives until this statement ends; word() has copied
    // them into m_out by then.
    RtfOut &number(const char *control, qint64 value) {
        return word((QByteArray(control) + QByteArray::number(value)).constData());
    }
    // A reader skips CR and LF, but they do end a control word, so the pending delimiter is
    // dropped.
    RtfOut &newline() {
        m_out += "\r\n";
        m_lineStart = m_out.size();
        m_delimit = false;
        return *this;
    }
    const QByteArray &bytes() const { return m_out; }

private:
    // Measured before a token is added, so a line can run past 200 bytes by the length of its last
    // token or ASCII run.
    void breakLineIfLong() {
        if (m_out.size() - m_lineStart > 200)
            newline();
    }
    QString m_file;
    QByteArray m_out;
    // Offset in m_out of the first byte after the last line break.
    qsizetype m_lineStart = 0;
    // True while the output ends in a control word that the next ASCII byte would run into.
    bool m_delimit = false;
};

// Distances are in twips, twenty to a point: \sa120 leaves 6 pt after a paragraph, and \sl360 with
// \slmult1 is one and a half lines of 240.
constexpr char bodyProperties[] =
    "\\li0\\ri0\\sa120\\sl360\\slmult1\\widctlpar\\rtlpar\\wrapdefault\\faauto\\rin0\\lin0\\itap0";
// The first half (\af1, \afs28) sets right-to-left characters and the second (\f1, \fs28)
// left-to-right ones, so a change of face or size belongs in both. Sizes are in half points: 28 is
// 14 pt.
constexpr char bodyCharacters[] =
    "\\rtlch\\fcs1 \\af1\\afs28\\alang1025 \\ltrch\\fcs0 "
    "\\f1\\fs28\\lang1025\\langfe1033\\cgrid\\langnp1025\\langfenp1033";
// Used both for the style sheet entry and for each heading paragraph. A paragraph has to repeat
// its style's formatting, because \s1 only names the style; sharing the constant keeps the two
// alike.
constexpr char heading1Properties[] = "\\s1\\qc \\li0\\ri0\\sb240\\sa360\\keepn\\widctlpar\\rtlpar"
                                      "\\wrapdefault\\faauto\\outlinelevel0\\rin0\\lin0\\itap0";
// \cf2 and \cf3 count the entries of the colour table in writePreamble, where entry 0 is the empty
// one before the first semicolon. Adding a colour anywhere but at the end shifts them.
constexpr char heading1Characters[] = "\\rtlch\\fcs1 \\ab\\af1\\afs44\\alang1025 \\ltrch\\fcs0 "
                                      "\\b\\f1\\fs44\\cf2\\lang1025\\langfe1033\\kerning32";
constexpr char heading2Properties[] = "\\s2\\qr \\li0\\ri0\\sb240\\sa120\\keepn\\widctlpar\\rtlpar"
                                      "\\wrapdefault\\faauto\\outlinelevel1\\rin0\\lin0\\itap0";
constexpr char heading2Characters[] = "\\rtlch\\fcs1 \\ab\\af1\\afs34\\alang1025 \\ltrch\\fcs0 "
                                      "\\b\\f1\\fs34\\cf3\\lang1025\\langfe1033";
constexpr char pageProperties[] =
    "\\s15\\qc \\li0\\ri0\\widctlpar\\rtlpar\\tqc\\tx4153\\tqr\\tx8306"
    "\\wrapdefault\\faauto\\rin0\\lin0\\itap0";
constexpr char pageCharacters[] =
    "\\rtlch\\fcs1 \\af1\\afs20 \\ltrch\\fcs0 \\f1\\fs20\\cf3\\lang1025";

// ASCII letters only: digits, punctuation and accented letters stay in the surrounding
// right-to-left run.
bool isLatin(QChar c) {
    return c.unicode() < 0x80 && c.isLetter();
}

// Writes text, putting each run of Latin words in a left-to-right group of the Latin font.
void writeText(RtfOut &out, const QString &text) {
    // Each pass takes one run, of at least one character, and moves on to its end. "كتاب Open
    // Source 2" gives "كتاب " as it stands, "Open Source" in a group, then " 2" as it stands.
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype j = i;
        if (isLatin(text.at(i))) {
            // A space joins the run only if a Latin letter comes right after it. The space that
            // ends a Latin phrase therefore stays outside the group, and two spaces in a row split
            // the phrase.
            while (j < text.size() &&
                   (isLatin(text.at(j)) ||
                    (text.at(j) == u' ' && j + 1 < text.size() && isLatin(text.at(j + 1)))))
                ++j;
            // The group confines the face, size and language to this run; closing it brings back
            // the formatting around it, while bold or italic set outside still applies inside.
            out.open()
                .word("\\ltrch\\fcs0 \\f0\\fs26\\lang1033\\langfe1033\\langnp1033")
                .text(text.mid(i, j - i))
                .close();
        } else {
            while (j < text.size() && !isLatin(text.at(j)))
                ++j;
            out.text(text.mid(i, j - i));
        }
        i = j;
    }
}

void writeRuns(RtfOut &out, const QList<Run> &runs) {
    for (const Run &run : runs) {
        switch (run.kind) {
        case Run::Plain:
            writeText(out, run.text);
            break;
        case Run::Bold:
            out.open().word("\\rtlch\\fcs1 \\ab\\af1 \\ltrch\\fcs0 \\b\\f1");
            writeText(out, run.text);
            out.close();
            break;
        case Run::Italic:
            out.open().word("\\rtlch\\fcs1 \\ai\\af1 \\ltrch\\fcs0 \\i\\f1");
            writeText(out, run.text);
            out.close();
            break;
        case Run::Symbol:
            // The nesting is {\field{\*\fldinst{instruction}}{\fldrslt{result}}}. The result holds
            // run.text, which a reader can show without working out the instruction.
            out.open()
                .word("\\field")
                .open()
                .word("\\*\\fldinst")
                .open()
                .word("\\rtlch\\fcs1 \\af1 \\ltrch\\fcs0 \\f1");
            // The backslashes before f and s belong to the field's own syntax, not to RTF, so they
            // go through text(), which doubles them in the file.
            out.text(QStringLiteral("SYMBOL %1 \\f \"%2\" \\s 14 ")
                         .arg(run.symbol)
                         .arg(QLatin1String(bookFace)));
            // The first two closes end the instruction's run and its group; the three after the
            // result end its run, \fldrslt and \field.
            out.close().close().open().word("\\fldrslt").open().word(bodyCharacters).text(run.text);
            out.close().close().close();
            break;
        }
    }
}

void writePageGroup(RtfOut &out, const char *destination, const QString &text) {
    // An empty header or footer writes no group at all, not an empty paragraph.
    if (text.isEmpty())
        return;
    out.open()
        .word(destination)
        .word("\\ltrpar \\pard\\plain ")
        .word(pageProperties)
        .word(pageCharacters);
    writeText(out, text);
    out.word("\\par").close().newline();
}

// The document information group: the title, the counts and the times a word processor notes.
void writeInfo(RtfOut &out, const QString &title, int words, qsizetype characters,
               const QDateTime &stamp) {
    // Takes the date and time just as the stamp holds them, without converting the zone, and drops
    // the seconds: 09:05 gives \hr9\min5. No clock is read, so the caller decides what is written.
    const auto time = [&](const char *destination) {
        const QDate d = stamp.date();
        const QTime t = stamp.time();
        out.open().word(destination).number("\\yr", d.year()).number("\\mo", d.month());
        out.number("\\dy", d.day()).number("\\hr", t.hour()).number("\\min", t.minute()).close();
    };
    out.open().word("\\info");
    out.open().word("\\title").text(title).close();
    out.open().word("\\author").text(QStringLiteral("قافلوند")).close();
    out.open().word("\\operator").text(QStringLiteral("Morvani")).close();
    time("\\creatim");
    time("\\revtim");
    out.open().number("\\version", 1).close().open().number("\\edmins", 0).close();
    out.open().number("\\nofwords", words).close();
    out.open().number("\\nofchars", characters).close();
    out.open().word("\\*\\company").text(QStringLiteral("Morvani")).close();
    out.open().number("\\vern", 57).close();
    out.close().newline();
}

// Everything before the text: the fonts, colours and styles, the information group, the page
// and the section.
void writePreamble(RtfOut &out, const QString &title, int words, qsizetype characters,
                   const QDateTime &stamp) {
    // This first group stays open when the function returns: it holds the whole document, and
    // chapterRtf or documentRtf closes it. \ansicpg1256 must agree with encode1256, since a reader
    // decodes each \'hh byte by it.
    out.open().word("\\rtf1\\adeflang1025\\ansi\\ansicpg1256\\uc1\\adeff1\\deff0\\stshfdbch0");
    out.word("\\stshfloch0\\stshfhich0\\stshfbi1\\deflang1033\\deflangfe1033").newline();
    // The numbers \f0 and \f1 are what the format constants and writeText select by, so
    // renumbering a font here means changing them too. A semicolon ends each name.
    out.open().word("\\fonttbl");
    out.open()
        .word("\\f0\\froman\\fcharset0\\fprq2")
        .text(QStringLiteral("Times New Roman;"))
        .close();
    out.open().word("\\f1\\fnil\\fcharset178\\fprq2").text(QLatin1String(bookFace) + u';').close();
    out.open().word("\\f2\\fswiss\\fcharset0\\fprq2").text(QStringLiteral("Arial;")).close();
    out.close().newline();
    // The semicolon right after \colortbl is entry 0, the automatic colour; the three that follow
    // are 1, 2 and 3.
    out.open().word(
        "\\colortbl;\\red0\\green0\\blue0;\\red110\\green44\\blue20;\\red31\\green73\\blue125;");
    out.close().newline();
    out.open().word("\\stylesheet").newline();
    // Carries no \s number, which makes it style 0, the one that \sbasedon0 and \snext0 in the
    // other styles refer to.
    out.open()
        .word("\\qr ")
        .word(bodyProperties)
        .word(bodyCharacters)
        .word("\\snext0")
        .text(QStringLiteral("Normal;"))
        .close()
        .newline();
    out.open()
        .word(heading1Properties)
        .word(heading1Characters)
        .word("\\sbasedon0 \\snext0")
        .text(QStringLiteral("heading 1;"))
        .close()
        .newline();
    out.open()
        .word(heading2Properties)
        .word(heading2Characters)
        .word("\\sbasedon0 \\snext0")
        .text(QStringLiteral("heading 2;"))
        .close()
        .newline();
    out.open()
        .word("\\*\\cs10 \\additive \\ssemihidden")
        .text(QStringLiteral("Default Paragraph Font;"))
        .close()
        .newline();
    out.open()
        .word(pageProperties)
        .word(pageCharacters)
        .word("\\sbasedon0 \\snext15")
        .text(QStringLiteral("header;"))
        .close();
    out.close().newline();
    writeInfo(out, title, words, characters, stamp);
    // The adjacent literals join into one string, so \rtlgutter runs across the split; the same
    // holds for \sectdefaultcl below.
    out.word("\\paperw11906\\paperh16838\\margl1701\\margr1701\\margt1440\\margb1440\\gutter0\\rtlg"
             "utter\\ltrsect")
        .newline();
    out.word("\\widowctrl\\ftnbj\\aenddoc\\formshade\\horzdoc\\viewkind1\\viewscale100\\rtldoc")
        .newline();
    out.word("\\sectd "
             "\\rtlsect\\linex0\\headery708\\footery708\\colsx708\\endnhere\\sectlinegrid360\\sectd"
             "efaultcl")
        .newline();
}

// One run of a document's text in its character format: bold, italic, struck out, fixed pitch
// (in the Latin face), and a link as the HYPERLINK field a word processor writes.
void writeFragment(RtfOut &out, const QTextFragment &fragment) {
    const QTextCharFormat format = fragment.charFormat();
    // Gathers the character controls. While it stays empty no group is opened, and the same test
    // decides whether one is closed at the end.
    QByteArray controls;
    if (format.fontWeight() >= QFont::Bold)
        controls += "\\rtlch\\fcs1 \\ab\\af1 \\ltrch\\fcs0 \\b";
    if (format.fontItalic())
        controls += "\\ai\\i";
    if (format.fontStrikeOut())
        controls += "\\strike";
    if (format.fontFixedPitch())
        controls += "\\f0";
    // An anchor without an address, such as a mere target within the document, is written as
    // ordinary text.
    const bool link = format.isAnchor() && !format.anchorHref().isEmpty();
    if (link) {
        // Of the groups opened here, \field and \fldrslt are still open afterwards, so the
        // fragment's text becomes the field's result; the two closes at the end of the function
        // match them.
        out.open().word("\\field").open().word("\\*\\fldinst").open();
        out.text(QStringLiteral("HYPERLINK \"%1\" ").arg(format.anchorHref()));
        out.close().close().open().word("\\fldrslt");
    }
    if (!controls.isEmpty())
        out.open().word(controls.constData());
    // Qt keeps a line break inside a paragraph as U+2028, which code page 1256 has no byte for.
    // Splitting there removes it, and \line goes between the parts; text without one gives a
    // single part.
    const QStringList lines = fragment.text().split(QChar::LineSeparator);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out.word("\\line");
        writeText(out, lines.at(i));
    }
    if (!controls.isEmpty())
        out.close();
    if (link)
        out.close().close();
}

void writeFragments(RtfOut &out, const QTextBlock &block) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().isValid())
            writeFragment(out, it.fragment());
    }
}

// A paragraph of a document: a heading, a list item with its number or bullet, a quotation
// set in from the right, or running text; its runs, then the mark.
void writeBlock(RtfOut &out, const QTextBlock &block) {
    const QTextBlockFormat format = block.blockFormat();
    // Clears what the previous paragraph set, since RTF formatting otherwise carries over.
    out.word("\\pard\\plain ");
    // Level 0 is no heading; every level from 2 down shares the second heading style.
    const int level = format.headingLevel();
    if (level == 1)
        out.word(heading1Properties).word(heading1Characters);
    else if (level > 1)
        out.word(heading2Properties).word(heading2Characters);
    else
        out.word("\\qj ").word(bodyProperties).word(bodyCharacters);
    // A block without the property yields 0. The list's indent is added to it: an item at indent 1
    // inside a quotation of level 1 gives 2, hence \ri720.
    int indent = format.property(QTextFormat::BlockQuoteLevel).toInt();
    QString marker;
    if (const QTextList *list = block.textList()) {
        indent += list->format().indent();
        const QTextListFormat::Style style = list->format().style();
        // itemNumber counts from 0, so the first item prints "1. "; any style other than decimal
        // gets the bullet. The marker is plain text in the paragraph, not an RTF list.
        marker = style == QTextListFormat::ListDecimal
                     ? QStringLiteral("%1. ").arg(list->itemNumber(block) + 1)
                     : QStringLiteral("• ");
    }
    // Has to follow the paragraph properties above: they set \ri0 and \rin0, and the later value
    // wins.
    if (indent > 0)
        out.number("\\ri", 360 * indent).number("\\rin", 360 * indent);
    writeText(out, marker);
    writeFragments(out, block);
    out.word("\\par").newline();
}

// A table as a word processor writes one: each row defined, then its cells (their paragraphs
// joined by line breaks) and the row's end.
void writeTable(RtfOut &out, const QTextTable &table) {
    // This is \paperw11906 less \margl1701 and \margr1701 from writePreamble: 11906 - 2 * 1701 =
    // 8504. A change of page or margins there must be made here too.
    constexpr int textWidth = 8504; // A4 less the margins, in twips
    for (int row = 0; row < table.rows(); ++row) {
        out.word("\\trowd\\rtlrow\\trgaph108");
        // \cellx gives the far edge of a cell, not its width. Multiplying before dividing keeps
        // rounding from adding up: three columns end at 2834, 5669 and 8504, the full width.
        for (int column = 1; column <= table.columns(); ++column)
            out.number("\\cellx", textWidth * column / table.columns());
        out.newline();
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            out.word("\\pard\\plain \\intbl\\qr\\rtlpar ").word(bodyCharacters);
            // Stays true until a paragraph has been written, so skipped empty ones leave no stray
            // line break at the start of the cell.
            bool first = true;
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                const QTextBlock block = it.currentBlock();
                if (!block.isValid() || block.text().isEmpty())
                    continue;
                if (!first)
                    out.word("\\line");
                writeFragments(out, block);
                first = false;
            }
            // Written for an empty cell as well: a row needs as many \cell marks as it has \cellx
            // edges.
            out.word("\\cell");
        }
        out.word("\\row").newline();
    }
}

// Walks the frame in document order and calls itself for a child frame. The table test comes first
// because a QTextTable is a QTextFrame too and would otherwise be written as loose paragraphs.
void writeFrame(RtfOut &out, const QTextFrame &frame) {
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
        if (const auto *table = qobject_cast<QTextTable *>(it.currentFrame()))
            writeTable(out, *table);
        else if (it.currentFrame())
            writeFrame(out, *it.currentFrame());
        else if (!it.currentBlock().text().isEmpty() || it.currentBlock().next().isValid())
            writeBlock(out, it.currentBlock()); // not the empty one a table leaves at the end
    }
}

} // namespace

QByteArray chapterRtf(const Chapter &chapter, const QString &file, const QDateTime &stamp) {
    RtfOut out(file);
    // The first block's text serves as the title, so the chapter must have at least one block.
    writePreamble(out, chapter.blocks.first().text(), chapter.wordCount(),
                  chapter.plainText().size(), stamp);
    // Header and footer belong to the section and so come after its properties and before the
    // first paragraph.
    writePageGroup(out, "\\header", chapter.header);
    writePageGroup(out, "\\footer", chapter.footer);
    for (const Block &block : chapter.blocks) {
        out.word("\\pard\\plain ");
        switch (block.kind) {
        case Block::Heading:
            out.word(heading1Properties).word(heading1Characters);
            break;
        case Block::SubHeading:
            out.word(heading2Properties).word(heading2Characters);
            break;
        case Block::Paragraph:
            out.word("\\qj ").word(bodyProperties).word(bodyCharacters);
            break;
        }
        writeRuns(out, block.runs);
        out.word("\\par").newline();
    }
    // Ends the group that writePreamble opened; without it the RTF is cut short.
    out.close();
    return out.bytes();
}

QByteArray documentRtf(const QTextDocument &document, const QString &file, const QDateTime &stamp) {
    RtfOut out(file);
    const QString text = document.toPlainText();
    // Compiled once and kept for later calls. Splitting on runs of white space and dropping empty
    // parts counts " a  b " as 2 words.
    static const QRegularExpression space(QStringLiteral("\\s+"));
    writePreamble(out, document.firstBlock().text(),
                  int(text.split(space, Qt::SkipEmptyParts).size()), text.size(), stamp);
    writeFrame(out, *document.rootFrame());
    out.close();
    return out.bytes();
}
