// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <memory>

class QPrinter;

// The system's default printer as the spooler names it right now (the user's own default,
// PRINTER or LPDEST, or lpoptions, before the system's), in one request.
struct DefaultQueue {
    QString name;    // "queue" or "queue/instance"; empty when there is none
    QString fault;   // why a job cannot go there now, in the spooler's words; empty when it can
};

// Asks on the calling thread; the answer's fault names a missing default or connection and a
// stopped queue. A queue that takes no jobs is told by the job the spooler refuses.
DefaultQueue lookUpDefaultQueue();

// The printer `name` opened at `dpi` (its description read from the spooler), or null when the
// spooler does not know it.
std::shared_ptr<QPrinter> openPrinter(const QString &name, int dpi);
