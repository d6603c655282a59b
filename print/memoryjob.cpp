// SPDX-License-Identifier: MIT
#include "memoryjob.h"

#include "base/error.h"

#include <QByteArray>
#include <QPageLayout>
#include <QPrinter>
#include <cups/cups.h>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

QString pathOf(int fd) {
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

using Options = std::vector<std::pair<QByteArray, QByteArray>>;

// The job's settings the spooler is told of, as the printer holds them.
Options optionsOf(const QPrinter &printer) {
    const QPageLayout layout = printer.pageLayout();
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    Options options{{"media", layout.pageSize().key().toUtf8()}};
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.emplace_back("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        options.emplace_back("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide:
        options.emplace_back("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplace_back("sides", "two-sided-short-edge");
        break;
    }
    if (!portrait)
        options.emplace_back("landscape", "");
    return options;
}

} // namespace

MemoryJob::MemoryJob() : m_fd(::memfd_create("print job", MFD_CLOEXEC)) {
    if (m_fd < 0)
        throw Error(QStringLiteral("Printer selected is not valid"));
}

MemoryJob::~MemoryJob() {
    ::close(m_fd);
}

QString MemoryJob::path() const {
    return pathOf(m_fd);
}

Waited MemoryJob::submit(const QPrinter &printer, const QString &title,
                         std::chrono::milliseconds wait) {
    // The spooler knows the queue, not an instance of it ("queue/instance").
    const QByteArray queue = printer.printerName().section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const int fd = ::dup(m_fd); // the thread's own, so the job outlives a wait given up
    if (fd < 0)
        throw Error(QStringLiteral("Printer selected is not valid"));
    return runOffThread<bool>(
               [queue, options = optionsOf(printer), fd, name = title.toLocal8Bit()] {
                   std::vector<cups_option_t> list;
                   for (const auto &[option, value] : options)
                       list.push_back({const_cast<char *>(option.constData()),
                                       const_cast<char *>(value.constData())});
                   cupsPrintFile(queue.constData(), pathOf(fd).toLocal8Bit().constData(),
                                 name.constData(), int(list.size()), list.data());
                   ::close(fd);
                   return true;
               },
               wait)
        .waited;
}
