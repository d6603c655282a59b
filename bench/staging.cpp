// SPDX-License-Identifier: MIT
// Staging the whole book against inflating the same blobs into memory only: the ratio is the
// cost of the scratch files.

#include "bench.h"

#include "content/package.h"
#include "content/staging.h"
#include "support/inflate.h"

#include <QFile>
#include <QTemporaryDir>

void benchStaging() {
    const BenchScratch scratch;
    const int runs = 31;
    report("staging.book_ms", medianMs(runs, [] {
               for (int n = 1; n <= 12; ++n)
                   stageChapter(n);
           }));
    volatile qsizetype sink = 0;
    report("staging.floor_ms", medianMs(runs, [&] {
               for (int n = 1; n <= 12; ++n)
                   sink = sink + inflateWhole(lookupBlob(blob::chapterKind, blob::chapterName(n)),
                                              chapterTransferBufferSize)
                                     .size();
           }));
}
