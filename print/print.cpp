// SPDX-License-Identifier: MIT
#include "print.h"

#include "base/error.h"
#include "headerfooter.h"
#include "richtext/pageformatter.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTextDocument>

namespace {

constexpr int jobResolution = 600; // the resolution PageRect was drawn for

bool spooling = false; // a job is under way; between its pages the event loop runs

void checkNotSpooling() {
    if (spooling)
        throw Error(QStringLiteral("Printing in progress"));
}

} // namespace

void printRichText(const QTextDocument &document, const QString &title) {
    checkNotSpooling();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || info.printerName().isEmpty())
        throw Error(QStringLiteral("There is no default printer currently selected"));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setResolution(jobResolution);
    printRichText(document, title, printer);
}

void printRichText(const QTextDocument &document, const QString &title, QPrinter &printer) {
    checkNotSpooling();
    printer.setDocName(title);
    QPainter painter;
    if (!printer.isValid() || !painter.begin(&printer))
        throw Error(QStringLiteral("Printer selected is not valid"));
    spooling = true;
    const auto cleanup = qScopeGuard([] { spooling = false; });

    // With the printer's margins kept, the device's origin is the printable area's corner and
    // its size that of the printable area.
    const QRect block = PageRect.intersected(QRect(0, 0, printer.width(), printer.height()));
    const int length = document.characterCount() - 1;
    PageFormatter formatter; // the job's layout, kept from page to page
    const HeaderFooter headerFooter(document);
    // Input is handled between pages: should the document's owner drop it meanwhile, the job
    // ends with the pages it has.
    const QPointer<const QTextDocument> alive(&document);
    for (int p = 0, page = 1;; ++page) {
        const QRect text = headerFooter.draw(painter, page, block);
        const int next = formatter.formatRange(document, painter, p, text);
        if (next == -1 || next >= length || next <= p) // a page that did not advance ends it too
            break;
        p = next;
        QCoreApplication::processEvents();
        if (!alive)
            break;
        printer.newPage(); // what the spooler answers is not reported
    }
    painter.end();
}
