// SPDX-License-Identifier: MIT
#include "defaultprinter.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <cups/cups.h>

namespace {

// Asks CUPS for the default queue and its state, and opens a queue by name through Qt. The lookup
// gives back plain strings, with any trouble told in the fault text; a second request, for the
// words on the state, goes out only when the queue is stopped.
const QString noPrinter = QStringLiteral("There is no default printer currently selected");

// An option the destination lacks comes back null and reads as an empty string, which toInt()
// turns into 0, so a queue without a state does not count as stopped.
QString option(const cups_dest_t &dest, const char *name) {
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

// The words the spooler keeps on the printer's state (`cupsdisable -r`), asked only of a stopped
// printer; its state's keywords where it has none.
QString stateMessage(const cups_dest_t &dest) {
    QString message;
    const QByteArray uri = option(dest, "printer-uri-supported").toUtf8();
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    // cupsDoRequest frees the request itself, whatever the outcome, so only the answer is deleted
    // here.
    if (ipp_t *answer = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/")) {
        if (ipp_attribute_t *said = ippFindAttribute(answer, "printer-state-message", IPP_TAG_TEXT))
            message = QString::fromUtf8(ippGetString(said, 0, nullptr));
        ippDelete(answer);
    }
    return message.isEmpty() ? option(dest, "printer-state-reasons") : message;
}

} // namespace

DefaultQueue lookUpDefaultQueue() {
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) {
        const QString reason = QString::fromUtf8(cupsLastErrorString());
        return {{}, reason.isEmpty() ? noPrinter : QStringLiteral("%1: %2").arg(noPrinter, reason)};
    }
    DefaultQueue queue;
    // Queue "office" with instance "draft" becomes "office/draft".
    queue.name = QString::fromLocal8Bit(dest->name);
    if (dest->instance)
        queue.name += QLatin1Char('/') + QString::fromLocal8Bit(dest->instance);
    if (option(*dest, "printer-state").toInt() == IPP_PSTATE_STOPPED)
        queue.fault = QStringLiteral("The printer %1 is stopped: %2").arg(queue.name, stateMessage(*dest));
    // The strings above are copies, so the name and fault outlive the destination.
    cupsFreeDests(1, dest);
    return queue;
}

std::shared_ptr<QPrinter> openPrinter(const QString &name, int dpi) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return nullptr;
    auto printer = std::make_shared<QPrinter>(info, QPrinter::HighResolution);
    // Replaces the resolution that HighResolution mode picked.
    printer->setResolution(dpi);
    return printer;
}
