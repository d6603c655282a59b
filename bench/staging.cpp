// Staging the whole book against inflating the same blobs into memory only: the ratio is the
// cost of the scratch files.

#include "bench.h"

#include "content/package.h"
#include "content/staging.h"

#include <QFile>
#include <QTemporaryDir>
#include <zlib.h>

namespace {

qsizetype inflateToMemory(QByteArrayView packed) {
    z_stream z{};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
    z.avail_in = uInt(packed.size());
    char buffer[chapterTransferBufferSize];
    qsizetype total = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        total += qsizetype(sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    return total;
}

} // namespace

void benchStaging() {
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    ensureScratchDirectory();
    const int runs = 31;
    report("staging.book_ms", medianMs(runs, [] {
               for (int n = 1; n <= 12; ++n)
                   stageChapter(n);
           }));
    volatile qsizetype sink = 0;
    report("staging.floor_ms", medianMs(runs, [&] {
               for (int n = 1; n <= 12; ++n)
                   sink =
                       sink + inflateToMemory(lookupBlob(blob::chapterKind, blob::chapterName(n)));
           }));
}
