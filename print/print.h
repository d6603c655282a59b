// SPDX-License-Identifier: MIT
#pragma once

#include <QPageLayout>
#include <QRect>
#include <memory>
#include <optional>

class QPrinter;
class QString;
class SpoolerQueue;
class QTextDocument;

// The rectangle every page is laid out in, in the printer's dots: left 100, top 100, right
// 4300, bottom 6400 (right and bottom exclusive). Its size is the page's text block (at 600 dpi
// 7 x 10.5 inches); the block stands in the middle of the paper, so its side margins are equal.
inline constexpr QRect PageRect(100, 100, 4300 - 100, 6400 - 100);

// Prints the document's whole text as one job titled `title` on the system's default printer,
// at 600 dpi on the printer's own paper and settings. The rich-text control prints the
// document it shows (RichEdit::document()). The printer is looked up and opened off the window
// thread, the job drawn on it into memory and handed to the spooler off the window thread
// again, each waited on for at most 10 s while the window answers: a spooler silent that long
// counts as no printer ("There is no default printer currently selected"); a print asked
// meanwhile fails with "Printing in progress", and once the program is ending nothing more is
// done. A job the spooler does not take, a stopped queue, a default that is gone or a spooler
// out of reach raises an error with the spooler's own reason. Returns the printer's name once
// the spooler has taken the job, nothing when the program began to end meanwhile. The printer
// is opened for this call alone: DefaultPrinterJobs keeps it for a run of jobs.
QString printRichText(const QTextDocument &document, const QString &title);

// Jobs on the system's default printer, each as printRichText(document, title) prints one: the
// printer is opened at the first job and kept for the next ones. Each job asks the spooler
// once for the default's name and state, so a default changed, removed or stopped since the
// last job is noticed; only a changed one is opened anew.
class DefaultPrinterJobs {
public:
    DefaultPrinterJobs();
    ~DefaultPrinterJobs();
    DefaultPrinterJobs(const DefaultPrinterJobs &) = delete;
    DefaultPrinterJobs &operator=(const DefaultPrinterJobs &) = delete;

    // One job; false when the program began to end meanwhile (the job may not have been sent),
    // so the caller stops.
    bool print(const QTextDocument &document, const QString &title);
    // The printer the last job went to, and its paper; nothing before the first.
    QString printerName() const;
    std::optional<QPageLayout> pageLayout() const;

private:
    std::shared_ptr<QPrinter> m_printer;
    std::shared_ptr<SpoolerQueue> m_queue;
};

// The same on a printer of the caller's: page after page, each from where the last stopped,
// none after the last character; an empty text gives one empty page. A document with a page
// header or footer (DocumentParts) has them drawn in the block on every page, numbered from 1;
// a page whose footer has no page field has its number centred at the block's foot
// (HeaderFooter). Where the block reaches past the printable area it ends at its edge, so no
// text falls off the paper.
// Pending input is handled between pages; a print started from there fails with "Printing in
// progress" and the running job goes on; a document deleted meanwhile ends the job there.
void printRichText(const QTextDocument &document, const QString &title, QPrinter &printer);

// The paper of a PDF kept without a printer known: A4, or Letter where the desktop's locale
// measures in US units; no margins.
QPageLayout paperWithoutPrinter();

// Writes the pages printRichText would print on a printer of `layout`'s paper to the PDF file
// `path`, titled `title`, whole: into a new file beside it, renamed into place once complete, so
// a file already there is replaced only by a whole one and a failure leaves it as it was
// ("Cannot create file PATH"). Refused with "Printing in progress" while a print is under way.
void savePdf(const QTextDocument &document, const QString &title, const QPageLayout &layout,
             const QString &path);
