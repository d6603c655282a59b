// SPDX-License-Identifier: MIT
#include "chapter.h"

#include "bookerror.h"

#include "base/say.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// Turns the light markup of a chapter into blocks of runs. parseChapter gathers lines until a
// blank line, a page header or footer or the end of the source; its flush then decides the block's
// kind, checks it against its place and has parseRuns split the text. Symbol codes go through
// symbolCharacter, so a symbol's run holds both the code and the character it shows. The first
// fault throws a BookError with file and line, so a chapter is returned whole or not at all. The
// Chapter and Block methods put the text back together without its markup.
[[noreturn]] void refuse(const QString &file, int line, const QString &fault) {
    throw BookError(QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(fault));
}

QString symbolCharacter(int code, const QString &file, int line) {
    if (code < 32 || code > 255)
        refuse(file, line,
               say("symbol %1 is not a Windows-1256 character", "الرمز %1 ليس حرفا من Windows-1256")
                   .arg(code));
    QStringDecoder decode("windows-1256");
    const char byte = char(code);
    const QString ch = decode(QByteArrayView(&byte, 1));
    if (decode.hasError() || ch.isEmpty() || ch.at(0).isNull())
        refuse(file, line,
               say("symbol %1 is not a Windows-1256 character", "الرمز %1 ليس حرفا من Windows-1256")
                   .arg(code));
    return ch;
}

// Splits one block's text into runs of plain, bold, italic and symbol.
QList<Run> parseRuns(const QString &text, const QString &file, int line) {
    static const QRegularExpression token(
        QStringLiteral(R"(\*\*(.+?)\*\*|\*(.+?)\*|\{\{SYMBOL (\d+)\}\})"));
    QList<Run> runs;
    qsizetype at = 0;
    // Takes what lies between matches, where a marker left over has no partner: "a *b" is refused,
    // while "a **b** c" gives plain "a ", bold "b" and plain " c".
    const auto plain = [&](QStringView s) {
        if (s.contains(u'*') || s.contains(u"{{") || s.contains(u"}}"))
            refuse(file, line,
                   say("unbalanced emphasis or symbol markup", "علامة تأكيد أو رمز غير مغلقة"));
        if (!s.isEmpty())
            runs.append({Run::Plain, s.toString(), 0});
    };
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        plain(QStringView(text).mid(at, m.capturedStart() - at));
        // Each group needs at least one character, so a length above 0 tells which alternative
        // matched.
        if (m.capturedLength(1) > 0)
            runs.append({Run::Bold, m.captured(1), 0});
        else if (m.capturedLength(2) > 0)
            runs.append({Run::Italic, m.captured(2), 0});
        else {
            // Digits too many for an int give 0, which symbolCharacter refuses as below 32.
            const int code = m.captured(3).toInt();
            runs.append({Run::Symbol, symbolCharacter(code, file, line), code});
        }
        at = m.capturedEnd();
    }
    plain(QStringView(text).mid(at));
    return runs;
}

} // namespace

QString Block::text() const {
    QString out;
    for (const Run &run : runs)
        out += run.text;
    return out;
}

QString Chapter::plainText() const {
    QStringList lines;
    for (const Block &block : blocks)
        lines << block.text();
    return lines.join(QLatin1Char('\n'));
}

int Chapter::wordCount() const {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return int(plainText().split(space, Qt::SkipEmptyParts).size());
}

Chapter parseChapter(const QString &source, const QString &file) {
    Chapter chapter;
    QStringList pending;
    int blockLine = 0;
    const auto flush = [&] {
        if (pending.isEmpty())
            return;
        QString text = pending.join(QLatin1Char(' ')).simplified();
        Block block;
        if (text.startsWith(QLatin1String("## "))) {
            block.kind = Block::SubHeading;
            text = text.mid(3);
        } else if (text.startsWith(QLatin1String("# "))) {
            block.kind = Block::Heading;
            text = text.mid(2);
        }
        // The first block has to be a heading and no later one may be: a paragraph in first place
        // and a second heading are both refused here.
        if ((block.kind == Block::Heading) != chapter.blocks.isEmpty())
            refuse(file, blockLine,
                   say("a chapter has one heading, its first block",
                       "للفصل عنوان واحد هو أول فقرة فيه"));
        // The lines are joined by now, so a fault in the third line of a block is reported at its
        // first.
        block.runs = parseRuns(text, file, blockLine);
        chapter.blocks.append(block);
        pending.clear();
    };
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        const int number = i + 1;
        if (line.startsWith(QLatin1String("@header:")) ||
            line.startsWith(QLatin1String("@footer:"))) {
            // A header or footer ends the paragraph above it even without a blank line between.
            flush();
            QString &slot =
                line.startsWith(QLatin1String("@header:")) ? chapter.header : chapter.footer;
            if (!slot.isEmpty())
                refuse(file, number,
                       say("a second page header or footer", "رأس أو تذييل صفحة ثان"));
            // Both markers are 8 characters long.
            slot = line.mid(8).trimmed();
            if (slot.contains(u'*') || slot.contains(u"{{"))
                refuse(file, number,
                       say("markup in a page header or footer",
                           "علامات تنسيق في رأس الصفحة أو تذييلها"));
        } else if (line.isEmpty()) {
            flush();
        } else {
            if (pending.isEmpty())
                blockLine = number;
            pending << line;
        }
    }
    // The last block may end with the source, with no blank line to flush it.
    flush();
    if (chapter.blocks.isEmpty())
        refuse(file, 1, say("the chapter is empty", "الفصل فارغ"));
    return chapter;
}
