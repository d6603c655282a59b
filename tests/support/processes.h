// SPDX-License-Identifier: MIT
#pragma once

// Processes as /proc shows them: a program with all its descendants, whether one still runs,
// what memory they hold and what processor time they have used.

#include <QList>

namespace support {

// The process and its descendants, as they are now, the process first.
QList<qint64> processTree(qint64 pid);
// Whether the process exists and has not ended (a zombie has).
bool running(qint64 pid);
// The resident memory of the process and all its descendants, in MB; -1 when it has ended.
double treeResidentMb(qint64 pid);
// The proportional set size of the process and all its descendants, in MB (each shared page
// counted once across all the processes mapping it, so shared libraries are not counted twice);
// -1 when it has ended.
double treeProportionalMb(qint64 pid);
// The processor time the process and all its descendants running now have used, user and
// system, in seconds.
double treeCpuSeconds(qint64 pid);

} // namespace support
