// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

// Writes `parts`, one after another, as the program `out`, executable by everyone: into a new
// file beside it, renamed over it once whole. Whatever stands at `out` is replaced, a link
// included, never written through; a write that fails (a full disk) leaves nothing behind and
// is refused with a BookError naming the file and the reason.
void writeProgram(const QString &out, const QList<QByteArrayView> &parts);
