// SPDX-License-Identifier: MIT
#include "memoryjob.h"

#include "base/error.h"

#include <QByteArray>
#include <QPageLayout>
#include <QPrinter>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <vector>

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
    // scheduler; the queue is described the first time. Jobs go one at a time. Returns why the
    // spooler did not take the job, in its own words, or nothing once it has.
    QString print(int fd, const QByteArray &title, const std::vector<cups_option_t> &options) {
        const std::lock_guard hold(m_lock);
        if (!m_dest)
            m_dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, m_name.constData(),
                                      m_instance.isEmpty() ? nullptr : m_instance.constData());
        if (!m_dest)
            return refused();
        // The scheduler the user's settings name (CUPS_SERVER, client.conf), as for any job.
        http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                                    cupsEncryption(), 1, -1, nullptr);
        if (!http)
            return refused();
        const auto closed = qScopeGuard([http] { httpClose(http); });
        if (!m_info)
            m_info = cupsCopyDestInfo(http, m_dest);
        if (!m_info)
            return refused();
        int job = 0;
        if (cupsCreateDestJob(http, m_dest, m_info, &job, title.constData(), int(options.size()),
                              const_cast<cups_option_t *>(options.data())) != IPP_STATUS_OK)
            return refused();
        if (cupsStartDestDocument(http, m_dest, m_info, job, title.constData(), CUPS_FORMAT_AUTO,
                                  0, nullptr, 1) != HTTP_STATUS_CONTINUE)
            return cancelled(http, job);
        char bytes[65536];
        ssize_t n;
        for (off_t at = 0; (n = ::pread(fd, bytes, sizeof bytes, at)) != 0; at += n) {
            if (n < 0) {
                cupsFinishDestDocument(http, m_dest, m_info);
                cupsCancelDestJob(http, m_dest, job);
                return QString::fromLocal8Bit(std::strerror(errno));
            }
            if (cupsWriteRequestData(http, bytes, size_t(n)) != HTTP_STATUS_CONTINUE) {
                cupsFinishDestDocument(http, m_dest, m_info); // reads the spooler's answer
                return cancelled(http, job);
            }
        }
        if (cupsFinishDestDocument(http, m_dest, m_info) != IPP_STATUS_OK)
            return cancelled(http, job);
        return {};
    }

private:
    // The spooler's last answer on this thread, with the queue it came from.
    QString refused() const {
        const char *why = cupsLastErrorString();
        return QStringLiteral("The printer %1 did not take the job: %2")
            .arg(QString::fromLocal8Bit(m_name),
                 why && *why ? QString::fromUtf8(why) : QString::fromLocal8Bit(std::strerror(errno)));
    }
    // A job the spooler made but did not take whole is cancelled, so no part of it prints.
    QString cancelled(http_t *http, int job) const {
        const QString why = refused();
        cupsCancelDestJob(http, m_dest, job);
        return why;
    }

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

OffThread<QString> MemoryJob::submit(const std::shared_ptr<SpoolerQueue> &queue, const QPrinter &printer,
                         const QString &title, std::chrono::milliseconds wait) {
    const int fd = ::dup(m_fd); // the thread's own, so the job outlives a wait given up
    if (fd < 0)
        throw Error(QStringLiteral("Printer selected is not valid"));
    return runOffThread<QString>(
        [queue, options = optionsOf(printer), fd, name = title.toLocal8Bit()] {
            std::vector<cups_option_t> list;
            for (const auto &[option, value] : options)
                list.push_back({const_cast<char *>(option.constData()),
                                const_cast<char *>(value.constData())});
            const QString fault = queue->print(fd, name, list);
            ::close(fd);
            return fault;
        },
        wait);
}
