// SPDX-License-Identifier: MIT
#pragma once

#include "offthread.h"

#include <QString>

class QPrinter;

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

    // Hands the job, written, to the spooler for the printer's queue, with the printer's paper,
    // sides and orientation, titled `title`, waiting at most `wait` while the calling thread's
    // events go on. What the spooler answers is not looked at.
    Waited submit(const QPrinter &printer, const QString &title, std::chrono::milliseconds wait);

private:
    int m_fd;
};
