// SPDX-License-Identifier: MIT
// Printing: the largest chapter laid out and drawn to the PDF writer in-process, per page, as
// it is and with a header and a footer on every page; and,
// when the default printer is a CUPS queue, the whole book printed there chapter by chapter as
// the whole-book print does it (one lookup of the printer for the book), until the queue has
// finished the last of these jobs (others' jobs in the queue are not waited on), beside as many empty one-page jobs through the same
// route and LibreOffice converting the same chapters to PDF in one process when it is installed.
// The book goes once more to the pass-through queue when there is one (scripts/printer.sh): it
// keeps the PDF as it comes, so its figure is our share without cups-pdf's conversions.

#include "bench.h"
#include "support/chapters.h"
#include "support/cups.h"
#include "support/pdf.h"

#include "content/staging.h"
#include "print/print.h"
#include "richtext/control/richedit.h"
#include "richtext/documentparts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QThread>
#include <algorithm>
#include <functional>
#include <optional>

namespace {

// The median milliseconds a page of printing the document to a PDF file, and its pages.
std::pair<double, int> msPerPage(const QTextDocument &document, const QString &pdf) {
    // Made before the clock starts: a new printer asks the spooler for its default printer.
    std::optional<QPrinter> printer;
    const double ms = medianMs(
        11,
        [&] {
            printer.emplace(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            printer->setResolution(600);
        },
        [&] { printRichText(document, QStringLiteral("print"), *printer); });
    const int pages = pdf::pageCount(pdf);
    return {pages > 0 ? ms / pages : 0, pages};
}

// A header of one line and a footer that numbers its page.
void addHeaderAndFooter(QTextDocument &document) {
    DocumentParts &parts = DocumentParts::on(document);
    QTextCursor(&parts.make(DocumentParts::Header)).insertText(QStringLiteral("رأس الفصل"));
    QTextCursor footer(&parts.make(DocumentParts::Footer));
    footer.insertText(QStringLiteral("صفحة "));
    QTextCharFormat field;
    field.setProperty(DocumentParts::PageNumberProperty, true);
    footer.insertText(QStringLiteral("#"), field);
}

QString largestOf(const QStringList &chapters) {
    QString largest = chapters.value(0);
    for (const QString &file : chapters) {
        if (QFileInfo(file).size() > QFileInfo(largest).size())
            largest = file;
    }
    return largest;
}

void benchChapter(const QStringList &chapters, const QTemporaryDir &dir) {
    RichEdit edit;
    edit.LoadFromFile(largestOf(chapters));
    const QString pdf = dir.filePath(QStringLiteral("largest.pdf"));
    const auto [ms, pages] = msPerPage(*edit.document(), pdf);
    report("print.chapter_pages", pages);
    if (pages > 0)
        report("print.chapter_ms", ms);
    addHeaderAndFooter(*edit.document());
    const auto [partsMs, partsPages] = msPerPage(*edit.document(), pdf);
    report("print.chapter_parts_pages", partsPages);
    if (partsPages > 0)
        report("print.chapter_parts_ms", partsMs);

    // 400 paragraphs, a note every eighth of them, every fifth note longer than a page
    QList<int> marks, words;
    for (int n = 8; n <= 400; n += 8) {
        marks << n;
        words << (marks.size() % 5 == 0 ? 1500 : 12 * (marks.size() % 4 + 1));
    }
    const QString notes = dir.filePath(QStringLiteral("notes.rtf"));
    QFile file(notes);
    if (!file.open(QIODevice::WriteOnly) || file.write(support::chapterWithNotes(400, marks, words)) < 0)
        return;
    file.close();
    edit.LoadFromFile(notes);
    const auto [notesMs, notesPages] = msPerPage(*edit.document(), pdf);
    report("print.notes_chapter_pages", notesPages);
    if (notesPages > 0)
        report("print.notes_chapter_ms", notesMs);
}

struct QueueRun {
    double submitted = 0; // seconds until every job was handed to the spooler
    double completed = 0; // seconds until the queue had completed them all
    int pages = 0;
};

// The queue that converts nothing, set up beside the default one.
constexpr char passThrough[] = "Qavelund_PassThrough";

// The title of this run's jobs, so they are told from anyone else's in the queue.
QString jobTitle() {
    return QStringLiteral("qavelund-bench-%1").arg(QCoreApplication::applicationPid());
}

// Sends `jobs` jobs to the queue through `printJob` (given 1 to `jobs`), each titled
// jobTitle(), then waits until the queue has completed every one of them.
QueueRun printJobs(const QString &printer, int jobs, const std::function<void(int)> &printJob) {
    const int before = cups::lastJob(printer);
    const auto ours = [&] {
        QList<cups::Job> after = cups::jobsAfter(printer, before);
        after.removeIf([](const cups::Job &job) { return job.name != jobTitle(); });
        return after;
    };
    QElapsedTimer clock;
    clock.start();
    for (int n = 1; n <= jobs; ++n)
        printJob(n);
    QueueRun run;
    run.submitted = clock.elapsed() / 1000.0;
    QList<cups::Job> done;
    do {
        QThread::msleep(50);
        done = ours();
    } while ((done.size() < jobs || !cups::allEnded(done)) && clock.elapsed() < 600000);
    run.completed = clock.elapsed() / 1000.0;
    for (const cups::Job &job : done)
        run.pages += job.pages;
    return run;
}

// The book, chapter by chapter, as the whole-book print sends it: one lookup of the default
// printer for all its jobs; `printer` is the default printer for the run.
QueueRun printBook(const QString &printer, int chapters) {
    const QByteArray before = qgetenv("PRINTER");
    qputenv("PRINTER", printer.toLocal8Bit()); // the spooler's own way to name a user's default
    RichEdit edit;
    DefaultPrinterJobs jobs;
    const QueueRun run = printJobs(printer, chapters, [&](int n) {
        edit.LoadFromFile(stageChapter(n));
        jobs.print(*edit.document(), jobTitle());
        deleteStaged(QStringLiteral("5.rtf"));
    });
    if (before.isNull())
        qunsetenv("PRINTER");
    else
        qputenv("PRINTER", before);
    return run;
}

// A click on the reader's print button, as the reader prints: a chapter to the pass-through
// queue, from the call to the job in the spooler's hands (taken, its document sent), the printer
// kept between clicks as the reader keeps it. The chapter of middle size, and the largest.
void benchChapterClick(QStringList chapters) {
    if (QPrinterInfo::printerInfo(QLatin1String(passThrough)).isNull())
        return;
    const QByteArray before = qgetenv("PRINTER");
    qputenv("PRINTER", passThrough);
    std::sort(chapters.begin(), chapters.end(), [](const QString &a, const QString &b) {
        return QFileInfo(a).size() < QFileInfo(b).size();
    });
    DefaultPrinterJobs reader;
    const auto click = [&](const QString &chapter, const char *name) {
        RichEdit edit;
        edit.LoadFromFile(chapter);
        reader.print(*edit.document(), jobTitle()); // the reader's first print opens the printer
        report(name, medianMs(11, [&] { reader.print(*edit.document(), jobTitle()); }));
    };
    click(chapters.at(chapters.size() / 2), "print.chapter_click_ms");
    click(chapters.last(), "print.chapter_click_largest_ms");
    if (before.isNull())
        qunsetenv("PRINTER");
    else
        qputenv("PRINTER", before);
}

void benchBook(const QStringList &chapters) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || QStandardPaths::findExecutable(QStringLiteral("ipptool")).isEmpty())
        return;
    const QString printer = info.printerName();
    const QueueRun book = printBook(printer, int(chapters.size()));
    // our part: every job laid out, drawn and handed to the spooler
    report("print.book_submit_s", book.submitted);
    report("print.book_s", book.completed);
    report("print.book_pages", book.pages);

    // what the queue alone costs for the book's 12 jobs: the same route, each job one empty page
    RichEdit empty;
    const QueueRun floor = printJobs(printer, chapters.size(), [&empty](int) {
        printRichText(*empty.document(), jobTitle());
    });
    report("print.queue_floor_s", floor.completed);

    if (QPrinterInfo::printerInfo(QLatin1String(passThrough)).isNull())
        return;
    const QueueRun direct = printBook(QLatin1String(passThrough), int(chapters.size()));
    report("print.book_passthrough_submit_s", direct.submitted);
    report("print.book_passthrough_s", direct.completed);
}

void benchLibreOffice(const QStringList &chapters, const QTemporaryDir &dir) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return;
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(soffice, QStringList{QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                       QStringLiteral("pdf"), QStringLiteral("--outdir"),
                                       dir.filePath(QStringLiteral("libreoffice"))} +
                               chapters);
    process.waitForFinished(600000);
    const double seconds = clock.elapsed() / 1000.0;
    if (QDir(dir.filePath(QStringLiteral("libreoffice")))
            .entryList({QStringLiteral("*.pdf")})
            .size() == chapters.size())
        report("print.libreoffice_s", seconds);
}

} // namespace

void benchPrint() {
    const BenchScratch scratch;
    QTemporaryDir dir;
    const QStringList chapters = support::stageEveryChapter(dir.path());
    benchChapter(chapters, dir);
    benchChapterClick(chapters);
    benchBook(chapters);
    benchLibreOffice(chapters, dir);
}
