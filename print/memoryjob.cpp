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

// Prints from memory through CUPS: a MemoryJob holds an anonymous memory file, reached by path(),
// and submit() hands a duplicate of its descriptor to a thread, where a SpoolerQueue sends the
// bytes as one job. The printer's settings become option strings on the calling thread, so the
// sending thread never touches the QPrinter. A SpoolerQueue can serve many jobs and keeps the
// queue's description once it has it; its lock covers that cache and the whole transfer. The
// document must be complete before submit(), since the thread reads to the end it finds.
class SpoolerQueue {
public:
    // "office/draft" gives the name "office" and the instance "draft"; without a slash the
    // instance is empty and print() passes null for it.
    explicit SpoolerQueue(const QString &printerName)
        : m_name(printerName.section(QLatin1Char('/'), 0, 0).toLocal8Bit()),
          m_instance(printerName.section(QLatin1Char('/'), 1).toLocal8Bit()) {}
    ~SpoolerQueue() {
        cupsFreeDestInfo(m_info);
        if (m_dest)
            cupsFreeDests(1, m_dest);
    }
    SpoolerQueue(const SpoolerQueue &) = delete;
    SpoolerQueue &operator=(const SpoolerQueue &) = delete;

    // Hands the document in `fd` to the queue as one job, on a connection of its own to the
    // scheduler; the queue is described the first time. Jobs go one at a time.
    void print(int fd, const QByteArray &title, const std::vector<cups_option_t> &options) {
        const std::lock_guard hold(m_lock);
        // A lookup that fails leaves m_dest null, so the next job asks again.
        if (!m_dest)
            m_dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, m_name.constData(),
                                      m_instance.isEmpty() ? nullptr : m_instance.constData());
        if (!m_dest)
            return;
        // The scheduler the user's settings name (CUPS_SERVER, client.conf), as for any job.
        http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                                    cupsEncryption(), 1, -1, nullptr);
        if (!http)
            return;
        if (!m_info)
            m_info = cupsCopyDestInfo(http, m_dest);
        int job = 0;
        if (m_info &&
            cupsCreateDestJob(http, m_dest, m_info, &job, title.constData(), int(options.size()),
                              const_cast<cups_option_t *>(options.data())) == IPP_STATUS_OK &&
            cupsStartDestDocument(http, m_dest, m_info, job, title.constData(), CUPS_FORMAT_AUTO,
                                  0, nullptr, 1) == HTTP_STATUS_CONTINUE) {
            char bytes[65536];
            ssize_t n;
            // A duplicated descriptor shares its file offset with the original, so pread is given
            // its own position from 0 and neither depends on that offset nor moves it.
            for (off_t at = 0; (n = ::pread(fd, bytes, sizeof bytes, at)) > 0; at += n) {
                if (cupsWriteRequestData(http, bytes, size_t(n)) != HTTP_STATUS_CONTINUE)
                    break;
            }
            cupsFinishDestDocument(http, m_dest, m_info);
        }
        httpClose(http);
    }

private:
    std::mutex m_lock;
    const QByteArray m_name, m_instance;
    cups_dest_t *m_dest = nullptr;
    cups_dinfo_t *m_info = nullptr;
};

namespace {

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
        // The edge follows the orientation: the long one for portrait, the short one for
        // landscape.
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

std::shared_ptr<SpoolerQueue> spoolerQueue(const QString &printerName) {
    return std::make_shared<SpoolerQueue>(printerName);
}

// The file has no name on disk and its memory goes once nothing holds it open. A throw here leaves
// nothing to close, as no descriptor was made.
MemoryJob::MemoryJob() : m_fd(::memfd_create("print job", MFD_CLOEXEC)) {
    if (m_fd < 0)
        throw Error(QStringLiteral("Printer selected is not valid"));
}

MemoryJob::~MemoryJob() {
    ::close(m_fd);
}

// Descriptor 7 gives "/proc/self/fd/7", which means this file only inside this process and while
// this object lives.
QString MemoryJob::path() const {
    return QStringLiteral("/proc/self/fd/%1").arg(m_fd);
}

Waited MemoryJob::submit(const std::shared_ptr<SpoolerQueue> &queue, const QPrinter &printer,
                         const QString &title, std::chrono::milliseconds wait) {
    const int fd = ::dup(m_fd); // the thread's own, so the job outlives a wait given up
    if (fd < 0)
        throw Error(QStringLiteral("Printer selected is not valid"));
    // The captures are made here, before the thread starts; the shared pointer keeps the queue
    // alive even when the caller stops waiting.
    return runOffThread<bool>(
               [queue, options = optionsOf(printer), fd, name = title.toLocal8Bit()] {
                   // The entries only point into the captured options, which outlive the list.
                   std::vector<cups_option_t> list;
                   for (const auto &[option, value] : options)
                       list.push_back({const_cast<char *>(option.constData()),
                                       const_cast<char *>(value.constData())});
                   queue->print(fd, name, list);
                   ::close(fd);
                   return true;
               },
               wait)
        .waited;
}
