// SPDX-License-Identifier: MIT
#include "print.h"

#include "base/error.h"
#include "defaultprinter.h"
#include "headerfooter.h"
#include "memoryjob.h"
#include "richtext/pageformatter.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QPdfWriter>
#include <QSaveFile>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QScopeGuard>
#include <QTextDocument>

namespace {

constexpr int jobResolution = 600; // the resolution PageRect was drawn for

// How long the spooler is given to name and describe the default printer, and to take a job.
constexpr std::chrono::seconds spoolerWait{10};

bool spooling = false; // a print is under way, and the event loop runs while it waits or between pages

void checkNotSpooling() {
    if (spooling)
        throw Error(QStringLiteral("Printing in progress"));
}

const QString noPrinter = QStringLiteral("There is no default printer currently selected");

// PageRect's block, of its size, in the middle of the device's paper, in the device's dots:
// with the printer's margins kept, the device's origin is the printable area's corner and its
// size that of the printable area, where the block ends should it reach past it.
QRect pageBlock(QPagedPaintDevice &device) {
    const QPageLayout layout = device.pageLayout();
    const int dpi = device.logicalDpiX();
    const QRect paper = layout.fullRectPixels(dpi);
    const QRect printable = layout.paintRectPixels(dpi);
    QRect block(QPoint(0, 0), PageRect.size());
    block.moveCenter(paper.center());
    block.translate(-printable.topLeft());
    return block.intersected(QRect(0, 0, device.width(), device.height()));
}

// The page loop, on a device of a print that is not refused.
void drawPages(const QTextDocument &document, QPagedPaintDevice &device) {
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(QStringLiteral("Printer selected is not valid"));
    const QRect block = pageBlock(device);
    PageFormatter formatter; // the job's layout, kept from page to page
    const HeaderFooter headerFooter(document);
    // Input is handled between pages: should the document's owner drop it meanwhile, the job
    // ends with the pages it has.
    const QPointer<const QTextDocument> alive(&document);
    PageFormatter::PageStart start;
    for (int page = 1;; ++page) {
        const QRect text = headerFooter.draw(painter, page, block);
        const std::optional<PageFormatter::PageStart> next =
            formatter.formatPage(document, painter, start, text);
        if (!next || *next == start) // a page that did not advance ends it too
            break;
        start = *next;
        QCoreApplication::processEvents();
        if (!alive)
            break;
        device.newPage();
    }
    painter.end();
}

void drawJob(const QTextDocument &document, const QString &title, QPrinter &printer) {
    printer.setDocName(title);
    if (!printer.isValid())
        throw Error(QStringLiteral("Printer selected is not valid"));
    drawPages(document, printer);
}

} // namespace

QString printRichText(const QTextDocument &document, const QString &title) {
    DefaultPrinterJobs jobs;
    return jobs.print(document, title) ? jobs.printerName() : QString();
}

DefaultPrinterJobs::DefaultPrinterJobs() = default;
DefaultPrinterJobs::~DefaultPrinterJobs() = default;

namespace {

// What the spooler says of the default printer, and the printer opened when it is another one
// than the one kept.
struct DefaultPrinter {
    DefaultQueue queue;
    std::shared_ptr<QPrinter> opened;
};

} // namespace

bool DefaultPrinterJobs::print(const QTextDocument &document, const QString &title) {
    checkNotSpooling();
    // The window keeps answering while the spooler is asked; a print asked meanwhile is refused.
    spooling = true;
    const auto cleanup = qScopeGuard([] { spooling = false; });
    // One request names the default and its state; only a default changed since the last job
    // is opened anew (its description is many requests).
    OffThread<DefaultPrinter> looked = runOffThread<DefaultPrinter>(
        [kept = m_printer ? m_printer->printerName() : QString()] {
            DefaultPrinter found{lookUpDefaultQueue(), nullptr};
            if (found.queue.fault.isEmpty() && found.queue.name != kept)
                found.opened = openPrinter(found.queue.name, jobResolution);
            return found;
        },
        spoolerWait);
    if (looked.waited == Waited::Ending)
        return false;
    if (looked.waited == Waited::TimedOut)
        throw Error(noPrinter);
    const DefaultQueue &queue = looked.value.queue;
    if (!queue.fault.isEmpty())
        throw Error(queue.fault);
    if (!m_printer || queue.name != m_printer->printerName()) {
        if (!looked.value.opened)
            throw Error(noPrinter);
        m_printer = std::move(looked.value.opened);
        m_queue = spoolerQueue(m_printer->printerName());
    }
    // Drawn here, where the document lives, into memory; handed to the spooler off this thread.
    MemoryJob job;
    m_printer->setOutputFileName(job.path());
    drawJob(document, title, *m_printer);
    const OffThread<QString> taken = job.submit(m_queue, *m_printer, title, spoolerWait);
    switch (taken.waited) {
    case Waited::Done:
        if (!taken.value.isEmpty())
            throw Error(taken.value);
        return true;
    case Waited::TimedOut:
        throw Error(noPrinter);
    case Waited::Ending:
        break;
    }
    return false;
}

std::optional<QPageLayout> DefaultPrinterJobs::pageLayout() const {
    if (!m_printer)
        return std::nullopt;
    return m_printer->pageLayout();
}

QString DefaultPrinterJobs::printerName() const {
    return m_printer ? m_printer->printerName() : QString();
}

void printRichText(const QTextDocument &document, const QString &title, QPrinter &printer) {
    checkNotSpooling();
    spooling = true;
    const auto cleanup = qScopeGuard([] { spooling = false; });
    drawJob(document, title, printer);
}

QPageLayout paperWithoutPrinter() {
    const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF());
}

void savePdf(const QTextDocument &document, const QString &title, const QPageLayout &layout,
             const QString &path) {
    checkNotSpooling();
    spooling = true;
    const auto cleanup = qScopeGuard([] { spooling = false; });
    const QString cannot = QStringLiteral("Cannot create file %1").arg(QDir::toNativeSeparators(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(cannot);
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setResolution(jobResolution);
        writer.setPageLayout(layout);
        drawPages(document, writer);
    }
    if (!file.commit())
        throw Error(cannot);
}
