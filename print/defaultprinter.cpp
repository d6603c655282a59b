// SPDX-License-Identifier: MIT
#include "defaultprinter.h"

#include <QPrinter>
#include <QPrinterInfo>

// Finds and opens the default printer wholly inside the work given to runOffThread, which captures
// only the resolution, by value; a null or nameless printer gives a null pointer, not an error.
OffThread<std::shared_ptr<QPrinter>> openDefaultPrinter(int dpi, std::chrono::milliseconds wait) {
    return runOffThread<std::shared_ptr<QPrinter>>(
        [dpi]() -> std::shared_ptr<QPrinter> {
            const QPrinterInfo info = QPrinterInfo::defaultPrinter();
            if (info.isNull() || info.printerName().isEmpty())
                return nullptr;
            auto printer = std::make_shared<QPrinter>(info, QPrinter::HighResolution);
            printer->setResolution(dpi);
            return printer;
        },
        wait);
}
