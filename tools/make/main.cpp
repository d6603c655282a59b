// SPDX-License-Identifier: MIT
// qavelund-make: makes an author's book into one program a reader runs. It copies the installed
// program and appends the book to the copy: the chapters, the table of contents, the pages and
// the window backgrounds drawn with the book's title and author (or the author's own pictures).
// A fault in the book is refused with one line naming the file and the fault, and nothing is
// written.

#include "appendbook.h"
#include "bookinfo.h"
#include "content/blobnames.h"
#include "pack/bookerror.h"
#include "pack/bookfiles.h"
#include "skin/backgroundset.h"
#include "windows/layout.h"
#include "writeprogram.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The generated backgrounds, each replaced by the author's own picture when the book has one:
// pictures/image1.jpg … and pictures/image1@2x.jpg …
QList<Picture> backgrounds(const BookDir &book, const BookInfo &info) {
    const QString missing = skin::registerArtFaces();
    if (!missing.isEmpty())
        throw BookError(QStringLiteral("the %1 face is missing").arg(missing));
    const QList<QByteArray> drawn = skin::drawBackgroundSet({info.title, info.author, {}});
    QList<Picture> pictures;
    const qsizetype count = drawn.size() / 2;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const QString name = QString::fromLatin1(layout::windowsByPicture[i % count]->picture);
        const QString own = QStringLiteral("pictures/") +
                            (i < count ? name : blob::picture2xName(name)) + QStringLiteral(".jpg");
        std::optional<QByteArray> bytes = book.readIfThere(own);
        pictures.append(bytes ? Picture{book.pathOf(own), *std::move(bytes)}
                              : Picture{QStringLiteral("the drawn %1").arg(name), drawn.at(i)});
    }
    return pictures;
}

void makeBook(const QString &bookPath, const QString &program, const QString &out,
              qint64 largestFile) {
    const BookDir book(bookPath, largestFile);
    const BookInfo info = readBookInfo(book);
    const Package package = buildPackage(book, backgrounds(book, info));
    const QByteArray bytes = programBytes(program);
    writeProgram(out, {bytes, appendedPackage(package, quint64(bytes.size()))});
}

// Points fontconfig, before Qt starts it, at a configuration that knows no installed font, as the
// build draws the backgrounds: only the faces the generator carries are drawn with, so a book's
// pictures come out the same on every machine.
void seeNoInstalledFont(const QTemporaryDir &dir) {
    const QString conf = dir.filePath(QStringLiteral("fonts.conf"));
    QFile file(conf);
    if (file.open(QIODevice::WriteOnly))
        file.write("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
                   "<cachedir>" + dir.filePath(QStringLiteral("cache")).toHtmlEscaped().toUtf8() +
                   "</cachedir></fontconfig>\n");
    qputenv("FONTCONFIG_FILE", QFile::encodeName(conf));
}

// The maker says what it has to say itself; Qt's own warnings (a runtime directory not set, a
// font not found) are not the author's business and are left unsaid.
void keepQtQuiet(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "qavelund-make: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char *argv[]) {
    qInstallMessageHandler(keepQtQuiet);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir fonts;
    seeNoInstalledFont(fonts);
    QGuiApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Makes a book directory into one program a reader runs: a copy of the "
                       "program with the book appended."));
    cli.addHelpOption();
    const QCommandLineOption out(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                 QStringLiteral("The program to write."), QStringLiteral("file"));
    const QCommandLineOption program(
        QStringLiteral("program"),
        QStringLiteral("The program to copy (by default qavelund beside this tool)."),
        QStringLiteral("file"));
    const QCommandLineOption largest(
        QStringLiteral("max-file-size"),
        QStringLiteral("The largest file of the book taken, in MB (%1).")
            .arg(defaultLargestFile / (1024 * 1024)),
        QStringLiteral("MB"));
    cli.addOptions({out, program, largest});
    cli.addPositionalArgument(QStringLiteral("book"), QStringLiteral("The book's directory."));
    cli.process(app);
    if (cli.positionalArguments().size() != 1 || !cli.isSet(out)) {
        std::fprintf(stderr, "usage: qavelund-make BOOK_DIR -o FILE [--program FILE]\n");
        return 2;
    }
    bool sizeGiven = true;
    const qint64 largestMb = cli.isSet(largest) ? cli.value(largest).toLongLong(&sizeGiven)
                                                : defaultLargestFile / (1024 * 1024);
    if (!sizeGiven || largestMb < 1 || largestMb > 4096) {
        std::fprintf(stderr, "qavelund-make: --max-file-size takes a number of MB, 1 to 4096\n");
        return 2;
    }
    const QString programFile = cli.isSet(program)
                                    ? cli.value(program)
                                    : QCoreApplication::applicationDirPath() + QStringLiteral("/qavelund");
    try {
        makeBook(cli.positionalArguments().first(), programFile, cli.value(out),
                 largestMb * 1024 * 1024);
    } catch (const BookError &e) {
        std::fprintf(stderr, "qavelund-make: %s\n", e.what());
        return 1;
    }
    return 0;
}
