// qavelund-seeds DIR: writes every chapter of the linked book, inflated by chapter staging,
// into DIR as chapterN.rtf, to seed the fuzzer.

#include "base/error.h"
#include "content/package.h"
#include "content/staging.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qavelund-seeds DIR\n");
        return 2;
    }
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    ensureScratchDirectory();
    for (int n = 1;; ++n) {
        try {
            lookupBlob(blob::chapterKind, blob::chapterName(n));
        } catch (const Error &) {
            return n > 1 ? 0 : 1;
        }
        const QString target = QFile::decodeName(argv[1]) + QStringLiteral("/chapter%1.rtf").arg(n);
        QFile::remove(target);
        if (!QFile::copy(stageChapter(n), target)) {
            std::fprintf(stderr, "qavelund-seeds: cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
}
