// SPDX-License-Identifier: MIT
// qavelund-make from the start of the process to the program written, skins drawn: the
// fixture book of three chapters and this book's twelve.

#include "bench.h"

#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

double makeSeconds(const QString &book) {
    QTemporaryDir dir;
    const support::Scratch runtime(support::Scratch::childProcess);
    return medianMs(5, [&] {
               QProcess maker;
               maker.setProcessEnvironment(runtime.environment());
               maker.start(QStringLiteral(MAKE_TOOL),
                           {book, QStringLiteral("-o"), dir.filePath(QStringLiteral("book"))});
               if (!maker.waitForFinished(60000) || maker.exitCode() != 0)
                   throw std::runtime_error(maker.readAllStandardError().toStdString());
           }) /
           1000;
}

} // namespace

void benchMake() {
    report("make.book_s", makeSeconds(QStringLiteral(MAKE_FIXTURE_BOOK)));
    report("make.this_book_s", makeSeconds(QStringLiteral(MAKE_THIS_BOOK)));
}
