// SPDX-License-Identifier: MIT
#include "marksmarkdown.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// The characters that would make Markdown of the book's words, escaped wherever they stand;
// a line that begins as a list or a heading would is escaped at its start as well.
QString escaped(QStringView words) {
    static const QRegularExpression listStart(QStringLiteral("^(\\s*)([-+]|\\d+(?=[.)]))"));
    QString text;
    text.reserve(words.size());
    for (QChar c : words) {
        if (QStringView(u"\\`*_[]<>#|~&").contains(c))
            text += QLatin1Char('\\');
        text += c;
    }
    const QRegularExpressionMatch start = listStart.match(text);
    if (start.hasMatch()) {
        if (start.captured(2).front().isDigit())
            text.insert(start.capturedEnd(2), QLatin1Char('\\'));
        else
            text.insert(start.capturedStart(2), QLatin1Char('\\'));
    }
    return text;
}

// The lines of a passage, each a paragraph of Markdown: its paragraphs and line breaks, blank
// lines and white space at the ends left out.
QStringList linesOf(const QString &passage) {
    QString text = passage;
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::Tabulation, QLatin1Char(' '));
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines.append(escaped(trimmed));
    }
    return lines;
}

void writeMark(QString &out, const Mark &mark) {
    const QStringList words = linesOf(mark.exact);
    if (mark.kind == Mark::Bookmark) {
        out += QStringLiteral("- ") + words.join(QLatin1Char(' ')) + QStringLiteral("\n\n");
        return;
    }
    out += QStringLiteral("> ") + words.join(QStringLiteral("\n>\n> ")) + QStringLiteral("\n\n");
    for (const QString &line : linesOf(mark.note))
        out += line + QStringLiteral("\n\n");
}

QString chapterTitle(const QStringList &titles, int chapter) {
    const QString title =
        chapter <= titles.size() ? titles[chapter - 1].trimmed() : QString();
    return title.isEmpty() ? QStringLiteral("الفصل %1").arg(chapter) : escaped(title);
}

// The marks under headings of their chapters' titles, at `level`.
void writeChapters(QString &out, const QStringList &titles, const QList<Mark> &marks,
                   const QString &level) {
    int chapter = 0;
    for (const Mark &mark : marks) {
        if (mark.chapter != chapter) {
            chapter = mark.chapter;
            out += level + QLatin1Char(' ') + chapterTitle(titles, chapter) + QStringLiteral("\n\n");
        }
        writeMark(out, mark);
    }
}

} // namespace

QString marksMarkdown(const QString &title, const QStringList &chapterTitles,
                      const QList<Mark> &marks) {
    QList<Mark> found, orphaned;
    for (const Mark &mark : marks)
        (mark.orphaned || mark.chapter > chapterTitles.size() ? orphaned : found).append(mark);
    const auto readingOrder = [](const Mark &a, const Mark &b) {
        return std::tie(a.chapter, a.position) < std::tie(b.chapter, b.position);
    };
    std::stable_sort(found.begin(), found.end(), readingOrder);
    std::stable_sort(orphaned.begin(), orphaned.end(), readingOrder);

    QString out = QStringLiteral("# ") + escaped(title) + QStringLiteral("\n\n");
    writeChapters(out, chapterTitles, found, QStringLiteral("##"));
    if (!orphaned.isEmpty()) {
        out += QStringLiteral("## ") + QString::fromUtf16(orphanedMarksHeading) +
               QStringLiteral("\n\n");
        writeChapters(out, chapterTitles, orphaned, QStringLiteral("###"));
    }
    return out;
}
