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
