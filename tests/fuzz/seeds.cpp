// SPDX-License-Identifier: MIT
// qavelund-seeds DIR: writes every chapter of the linked book, inflated by chapter staging,
// into DIR as chapterN.rtf, to seed the fuzzer.

#include "content/staging.h"
#include "support/chapters.h"
#include "support/scratch.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qavelund-seeds DIR\n");
        return 2;
    }
    const support::Scratch scratch;
    ensureScratchDirectory();
    if (support::stageEveryChapter(QFile::decodeName(argv[1])).isEmpty()) {
        std::fprintf(stderr, "qavelund-seeds: cannot write the chapters into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
