// SPDX-License-Identifier: MIT
#include "processes.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace support {

QList<qint64> processTree(qint64 pid) {
    QList<qint64> pids{pid};
    // The list grows while it is walked, so it goes by index and reads the size again each time.
    // If 10 has children 11 and 12, and 11 has 13, the result is 10, 11, 12, 13.
    for (qsizetype i = 0; i < pids.size(); ++i) {
        const QString tasks = QStringLiteral("/proc/%1/task").arg(pids[i]);
        // The kernel lists children under the thread that created them, so every thread of the
        // process is read.
        for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(tasks + QLatin1Char('/') + task + QStringLiteral("/children"));
            if (!children.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &child : children.readAll().simplified().split(' ')) {
                if (!child.isEmpty())
                    pids << child.toLongLong();
            }
        }
    }
    return pids;
}

double treeCpuSeconds(qint64 pid) {
    const double ticksPerSecond = double(sysconf(_SC_CLK_TCK));
    double seconds = 0;
    for (const qint64 p : processTree(pid)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(p));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // After the name in parentheses: state is the 3rd field, utime and stime the 14th and 15th.
        const QByteArray line = stat.readAll();
        // The name may itself hold spaces or parentheses, hence the last one. Skipping two
        // characters puts the 3rd field at index 0, so the 14th and 15th are at 11 and 12.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            seconds += (fields[11].toDouble() + fields[12].toDouble()) / ticksPerSecond;
    }
    return seconds;
}

bool running(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    // An empty read gives position -1 + 2 = 1, past the end, and counts as not running.
    return state < line.size() && line[state] != 'Z';
}

namespace {

// The figure a /proc file gives a process on the line starting with `field`, in MB; -1 when the
// process has ended.
double memoryMb(qint64 pid, const char *file, QByteArrayView field) {
    QFile status(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The files count in kB: a value of "2048 kB" gives 2.0.
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0; // a zombie holds no memory
}

double treeMb(qint64 pid, const char *file, QByteArrayView field) {
    const QList<qint64> pids = processTree(pid);
    // The process itself is measured apart from the rest because its end must yield -1. A
    // descendant that ends during the walk just adds 0, which is why the loop starts at 1.
    double total = memoryMb(pid, file, field);
    if (total < 0)
        return -1;
    for (qsizetype i = 1; i < pids.size(); ++i)
        total += qMax(0.0, memoryMb(pids[i], file, field));
    return total;
}

} // namespace

double treeResidentMb(qint64 pid) {
    return treeMb(pid, "status", "VmRSS:");
}

double treeProportionalMb(qint64 pid) {
    return treeMb(pid, "smaps_rollup", "Pss:");
}

} // namespace support
