// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <sys/types.h>

// Writes `parts`, one after another, as the file `out` with the permissions `mode` (the made
// program executable by everyone, a package readable by everyone): into a new file beside it,
// renamed over it once whole. Whatever stands at `out` is replaced, a link included, never
// written through; a write that fails (a full disk) leaves nothing behind and is refused with a
// BookError naming the file and the reason. A SIGTERM, SIGINT or SIGHUP while the new file is
// written removes it before the maker ends.
void writeProgram(const QString &out, const QList<QByteArrayView> &parts, mode_t mode = 0755);
