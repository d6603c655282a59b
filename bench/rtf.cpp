// SPDX-License-Identifier: MIT
// Loading the book's chapters into documents, and laying the largest out at the reader's
// width, against two floors: reading the same files, and unrtf converting them to text. The
// find's walk through the largest follows its load and layout, the figure it must stay under.

#include "bench.h"

#include "support/chapters.h"
#include "support/reader.h"
#include "richtext/loading.h"
#include "richtext/control/richedit.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

void benchRichText() {
    const BenchScratch scratch;
    QTemporaryDir dir;
    const QStringList chapters = support::stageEveryChapter(dir.path());
    QString largest = chapters.value(0);
    for (const QString &file : chapters) {
        if (QFileInfo(file).size() > QFileInfo(largest).size())
            largest = file;
    }
    const int runs = 31;
    report("rtf.chapters", chapters.size());
    report("rtf.book_load_ms", medianMs(runs, [&] {
               for (const QString &file : chapters)
                   loadDocument(file);
           }));
    volatile qsizetype sink = 0;
    report("rtf.book_read_floor_ms", medianMs(runs, [&] {
               for (const QString &file : chapters) {
                   QFile in(file);
                   in.open(QIODevice::ReadOnly);
                   sink = sink + in.readAll().size();
               }
           }));
    report("rtf.largest_load_layout_ms", medianMs(runs, [&] {
               const auto document = loadDocument(largest);
               document->setTextWidth(support::readerTextWidth);
               sink = sink + qsizetype(document->documentLayout()->documentSize().height());
           }));
    // A chapter of one table, 200 rows of 10 bordered cells, as Word writes one: loaded and laid
    // out at the reader's width.
    QByteArray table = "{\\rtf1\\ansi\\ansicpg1256 ";
    QByteArray row = "\\trowd\\rtlrow";
    for (int c = 1; c <= 10; ++c)
        row += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
               QByteArray::number(c * 900);
    for (int r = 0; r < 200; ++r) {
        table += row + "\\pard\\intbl\\rtlpar ";
        for (int c = 0; c < 10; ++c)
            table += "\\'c8\\'cd\\'d1 " + QByteArray::number(r * 10 + c) + "\\cell ";
        table += row + "\\row ";
    }
    table += "}";
    report("rtf.table_2000_cells_load_ms", medianMs(runs, [&] {
               sink = sink + readDocument(table)->characterCount();
           }));
    report("rtf.table_2000_cells_load_layout_ms", medianMs(runs, [&] {
               const auto document = readDocument(table);
               document->setTextWidth(support::readerTextWidth);
               sink = sink + qsizetype(document->documentLayout()->documentSize().height());
           }));
    // What the reader waits for: the chapter loaded into its text view and the first screen
    // drawn; the control lays the rest out in steps while the reader reads.
    RichEdit view;
    view.resize(support::readerView().size());
    view.show();
    report("rtf.largest_first_screen_ms", medianMs(runs, [&] {
               view.LoadFromFile(largest);
               view.grab();
           }));
    benchFind(view);
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        return;
    report("rtf.unrtf_ms", medianMs(5, [&] {
               for (const QString &file : chapters) {
                   QProcess unrtf;
                   unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), file});
                   unrtf.waitForFinished(60000);
                   sink = sink + unrtf.readAllStandardOutput().size();
               }
           }));
}
