// SPDX-License-Identifier: MIT
// qavelund-make from the start of the process to the program written, skins drawn: the
// fixture book of three chapters, this book's twelve, and a synthetic book of 200 RTF chapters
// (about 48 MB) beside the time the program's own RTF reader takes to read the same chapters;
// and this book made into a Debian package (--deb) from the program stripped, as installed.

#include "bench.h"

#include "pack/chapter.h"
#include "pack/rtfwriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

double processSeconds(const QString &program, const QStringList &arguments, int runs) {
    const support::Scratch runtime(support::Scratch::childProcess);
    return medianMs(runs, [&] {
               QProcess process;
               process.setProcessEnvironment(runtime.environment());
               process.setStandardOutputFile(QProcess::nullDevice());
               process.start(program, arguments);
               if (!process.waitForFinished(300000) || process.exitCode() != 0)
                   throw std::runtime_error(process.readAllStandardError().toStdString());
           }) /
           1000;
}

double makeSeconds(const QString &book, int runs = 5) {
    QTemporaryDir dir;
    return processSeconds(QStringLiteral(MAKE_TOOL),
                          {book, QStringLiteral("-o"), dir.filePath(QStringLiteral("book"))}, runs);
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// A book of `count` chapters in `dir`, each written as RTF by the book's own writer from seven
// of this book's chapters running on, so that each is about as large as a long chapter saved
// by a word processor; the pages and book.ini as the book to make has them. Returns the
// chapters' files.
QStringList syntheticBook(const QString &dir, int count) {
    const QString source = QStringLiteral(MAKE_THIS_BOOK);
    QList<Chapter> own;
    for (int n = 1; n <= 12; ++n) {
        const QString file = source + QStringLiteral("/chapters/%1.txt").arg(n, 2, 10, QLatin1Char('0'));
        own.append(parseChapter(QString::fromUtf8(readFile(file)), file));
    }
    QDir().mkpath(dir + QStringLiteral("/chapters"));
    QDir().mkpath(dir + QStringLiteral("/pages"));
    QStringList titles, files;
    for (int k = 0; k < count; ++k) {
        Chapter chapter = own.at(k % 12);
        for (int more = 1; more <= 6; ++more)
            chapter.blocks += own.at((k + more) % 12).blocks.mid(1);
        const QString file = dir + QStringLiteral("/chapters/%1.rtf").arg(k + 1, 3, 10, QLatin1Char('0'));
        writeFile(file, chapterRtf(chapter, file, QDateTime(QDate(2026, 12, 19), QTime(9, 0), Qt::UTC)));
        titles << chapter.blocks.first().text();
        files << file;
    }
    writeFile(dir + QStringLiteral("/toc.txt"), titles.join(u'\n').toUtf8());
    for (int page = 1; page <= 3; ++page) {
        const QString name = QStringLiteral("/pages/%1.htm").arg(page);
        writeFile(dir + name, readFile(source + name));
    }
    writeFile(dir + QStringLiteral("/book.ini"), readFile(source + QStringLiteral("/book.ini")));
    return files;
}

// A copy of the folder `from` in `to`, its subfolders included.
void copyFolder(const QString &from, const QString &to) {
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            copyFolder(entry.filePath(), to + u'/' + entry.fileName());
        else
            writeFile(to + u'/' + entry.fileName(), readFile(entry.filePath()));
    }
}

// This book as a Debian package, from the program stripped as the package installs it, with
// what the build carries beside the program for a package.
double debSeconds() {
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("book")), bin = dir.filePath(QStringLiteral("bin"));
    copyFolder(QStringLiteral(MAKE_THIS_BOOK), book);
    writeFile(book + QStringLiteral("/book.ini"),
              readFile(book + QStringLiteral("/book.ini")) +
                  "licence = CC-BY-SA-4.0\nmaintainer = Salma <salma@example.org>\n");
    const QString built = QFileInfo(QStringLiteral(MAKE_TOOL)).absolutePath();
    QDir().mkpath(bin + QStringLiteral("/packaging"));
    for (const char *carried : {"book-package", "copyright"})
        writeFile(bin + QStringLiteral("/packaging/") + QLatin1String(carried),
                  readFile(built + QStringLiteral("/packaging/") + QLatin1String(carried)));
    if (QProcess::execute(QStringLiteral("strip"), {QStringLiteral("-o"), bin + QStringLiteral("/qavelund"),
                                                    built + QStringLiteral("/qavelund")}) != 0)
        throw std::runtime_error("strip failed");
    return processSeconds(QStringLiteral(MAKE_TOOL),
                          {book, QStringLiteral("--deb"), QStringLiteral("--program"),
                           bin + QStringLiteral("/qavelund"), QStringLiteral("-o"),
                           dir.filePath(QStringLiteral("book.deb"))},
                          5);
}

} // namespace

void benchMake() {
    report("make.book_s", makeSeconds(QStringLiteral(MAKE_FIXTURE_BOOK)));
    report("make.this_book_s", makeSeconds(QStringLiteral(MAKE_THIS_BOOK)));
    report("make.deb_s", debSeconds());
    QTemporaryDir synthetic;
    const QStringList chapters = syntheticBook(synthetic.path(), 200);
    qint64 bytes = 0;
    for (const QString &file : chapters)
        bytes += QFileInfo(file).size();
    report("make.synthetic200_mb", double(bytes) / (1024 * 1024));
    const double made = makeSeconds(synthetic.path(), 3);
    const double read = processSeconds(QStringLiteral(RTFTEXT_TOOL), chapters, 3);
    report("make.synthetic200_s", made);
    report("make.synthetic200_rtftext_s", read);
    report("make.synthetic200_vs_rtftext", made / read);
}
