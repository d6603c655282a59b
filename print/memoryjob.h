// SPDX-License-Identifier: MIT
#pragma once

#include "offthread.h"

#include <QString>
#include <memory>

class QPrinter;
class SpoolerQueue;

// One print job's file, kept in memory (an anonymous file of the process, gone with its last
// descriptor): the printer writes the job there instead of handing it to the spooler itself,
// and the job is then handed over on a thread of its own, so a spooler that does not answer
// holds up no more than that thread.
class MemoryJob {
public:
    MemoryJob(); // raises "Printer selected is not valid" when no such file can be had
    ~MemoryJob();
    MemoryJob(const MemoryJob &) = delete;
    MemoryJob &operator=(const MemoryJob &) = delete;

    // The name the printer writes the job to (QPrinter::setOutputFileName).
    QString path() const;

    // Hands the job, written, to the spooler for the queue, with the printer's paper, sides and
    // orientation, titled `title`, waiting at most `wait` while the calling thread's events go
    // on. Done, its value is why the spooler did not take the job whole (its own words), or
    // nothing when it did.
    OffThread<QString> submit(const std::shared_ptr<SpoolerQueue> &queue, const QPrinter &printer,
                  const QString &title, std::chrono::milliseconds wait);

private:
    int m_fd;
};

// The queue of a printer ("queue" or "queue/instance") as the spooler describes it: asked for
// at the first job handed to it and kept for the next ones.
std::shared_ptr<SpoolerQueue> spoolerQueue(const QString &printerName);
