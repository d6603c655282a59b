// SPDX-License-Identifier: MIT
// qavelund-make: makes an author's book into one program a reader runs. It copies the installed
// program and appends the book to the copy: the chapters, the table of contents, the pages and
// the window backgrounds drawn with the book's title and author (or the author's own pictures).
// A fault in the book is refused with one line naming the file and the fault, and nothing is
// written.

#include "appendbook.h"
#include "bookinfo.h"
#include "content/blobnames.h"
#include "content/bookname.h"
#include "pack/bookerror.h"
#include "skin/backgroundset.h"
#include "windows/layout.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The generated backgrounds, each replaced by the author's own picture when the book has one:
// pictures/image1.jpg … and pictures/image1@2x.jpg …
QList<Picture> backgrounds(const QString &book, const BookInfo &info) {
    const QString missing = skin::registerArtFaces();
    if (!missing.isEmpty())
        throw BookError(QStringLiteral("the %1 face is missing").arg(missing));
    const QList<QByteArray> drawn = skin::drawBackgroundSet({info.title, info.author, {}});
    QList<Picture> pictures;
    const qsizetype count = drawn.size() / 2;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const QString name = QString::fromLatin1(layout::windowsByPicture[i % count]->picture);
        const QString own = book + QStringLiteral("/pictures/") +
                            (i < count ? name : blob::picture2xName(name)) + QStringLiteral(".jpg");
        pictures.append(QFileInfo::exists(own) ? Picture{own, readFile(own)}
                                               : Picture{QStringLiteral("the drawn %1").arg(name), drawn.at(i)});
    }
    return pictures;
}

void makeBook(const QString &book, const QString &program, const QString &out) {
    if (!QFileInfo(book).isDir())
        throw BookError(QStringLiteral("%1: not a book directory").arg(book));
    const BookInfo info = readBookInfo(book + QStringLiteral("/book.ini"));
    Package package = buildPackage(book, backgrounds(book, info));
    package.blobs.append(Blob(blob::bookNameKind, blob::bookNameName,
                              blob::bookNameBytes({info.title, info.author}), {}));
    const QByteArray bytes = programBytes(program);
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly))
        throw BookError(QStringLiteral("%1: cannot be written: %2").arg(out, file.errorString()));
    const QByteArray appended = appendedPackage(package, quint64(bytes.size()));
    if (file.write(bytes) != bytes.size() || file.write(appended) != appended.size() ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                             QFileDevice::ExeOther) ||
        !file.commit())
        throw BookError(QStringLiteral("%1: cannot be written: %2").arg(out, file.errorString()));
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

} // namespace

int main(int argc, char *argv[]) {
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
    cli.addOptions({out, program});
    cli.addPositionalArgument(QStringLiteral("book"), QStringLiteral("The book's directory."));
    cli.process(app);
    if (cli.positionalArguments().size() != 1 || !cli.isSet(out)) {
        std::fprintf(stderr, "usage: qavelund-make BOOK_DIR -o FILE [--program FILE]\n");
        return 2;
    }
    const QString programFile = cli.isSet(program)
                                    ? cli.value(program)
                                    : QCoreApplication::applicationDirPath() + QStringLiteral("/qavelund");
    try {
        makeBook(cli.positionalArguments().first(), programFile, cli.value(out));
    } catch (const BookError &e) {
        std::fprintf(stderr, "qavelund-make: %s\n", e.what());
        return 1;
    }
    return 0;
}
