// SPDX-License-Identifier: MIT
// qavelund-make: makes an author's book into one program a reader runs. It copies the installed
// program and appends the book to the copy: the chapters, the table of contents, the pages and
// the window backgrounds drawn with the book's title and author (or the author's own pictures).
// With --deb it writes a Debian package of that program instead. A fault in the book is refused
// with one line naming the file and the fault, and nothing is written.

#include "appendbook.h"
#include "bookinfo.h"
#include "commandline.h"
#include "debpackage.h"
#include "content/blobnames.h"
#include "content/bookname.h"
#include "pack/bookerror.h"
#include "pack/bookfiles.h"
#include "skin/backgroundset.h"
#include "windows/layout.h"
#include "writeprogram.h"

#include "base/say.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <variant>

namespace {

// Below this size, in pixels, the book face's fine strokes no longer read as letters.
constexpr qreal readablePixels = 12;

// The generated backgrounds, each replaced by the author's own picture when the book has one:
// pictures/image1.jpg … and pictures/image1@2x.jpg …; a title or author that had to be drawn
// too small to read on a picture the book takes is told in `warnings`.
QList<Picture> backgrounds(const BookDir &book, const BookInfo &info, QStringList &warnings) {
    const QString missing = skin::registerArtFaces();
    if (!missing.isEmpty())
        throw BookError(say("the %1 face is missing", "الخط %1 غير موجود").arg(missing));
    const QList<skin::DrawnPicture> drawn = skin::drawBackgroundSet({info.title, info.author, {}});
    QList<Picture> pictures;
    skin::DrawnSizes smallest{readablePixels, readablePixels};
    const qsizetype count = drawn.size() / 2;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const QString name = QString::fromLatin1(layout::windowsByPicture[i % count]->picture);
        const QString own = QStringLiteral("pictures/") +
                            (i < count ? name : blob::picture2xName(name)) + QStringLiteral(".jpg");
        std::optional<QByteArray> bytes = book.readIfThere(own);
        if (bytes) {
            pictures.append({book.pathOf(own), *std::move(bytes)});
            continue;
        }
        pictures.append({say("the drawn %1", "%1 المرسومة").arg(name), drawn.at(i).jpeg});
        for (auto line : {&skin::DrawnSizes::title, &skin::DrawnSizes::subtitle}) {
            if (drawn.at(i).sizes.*line > 0)
                smallest.*line = std::min(smallest.*line, drawn.at(i).sizes.*line);
        }
    }
    const QString ini = book.pathOf(QStringLiteral("book.ini"));
    if (smallest.title < readablePixels)
        warnings << say("%1: the title fits the windows only at %2 px, too small to read (%3 px "
                        "at least); a shorter title reads better",
                        "%1: لا يتسع العنوان في النوافذ إلا بحجم %2 بكسل، وهو أصغر من أن يُقرأ "
                        "(%3 بكسل على الأقل)؛ والعنوان الأقصر أوضح")
                        .arg(ini)
                        .arg(smallest.title, 0, 'f', 1)
                        .arg(readablePixels);
    if (smallest.subtitle < readablePixels)
        warnings << say("%1: the author fits the windows only at %2 px, too small to read (%3 px "
                        "at least); a shorter line reads better",
                        "%1: لا يتسع اسم المؤلف في النوافذ إلا بحجم %2 بكسل، وهو أصغر من أن "
                        "يُقرأ (%3 بكسل على الأقل)؛ والسطر الأقصر أوضح")
                        .arg(ini)
                        .arg(smallest.subtitle, 0, 'f', 1)
                        .arg(readablePixels);
    return pictures;
}

void makeBook(const Options &options) {
    const BookDir book(options.book, options.largestFile);
    const BookInfo info = readBookInfo(book);
    QStringList warnings;
    const QList<Picture> pictures = backgrounds(book, info, warnings);
    Package package = buildPackage(book, pictures);
    package.blobs.append(Blob(blob::bookNameKind, blob::bookNameName,
                              blob::bookNameBytes({info.title, info.author}), {}));
    for (const QString &warning : warnings + package.warnings)
        std::fprintf(stderr, "qavelund-make: %s: %s\n", qPrintable(say("warning", "تنبيه")),
                     qPrintable(warning));
    const QByteArray bytes = programBytes(options.program);
    const QByteArray appended = appendedPackage(package, quint64(bytes.size()));
    if (!options.deb) {
        writeProgram(options.out, {bytes, appended});
        return;
    }
    // The splash at twice the size, the largest picture to draw the icon from.
    const QByteArrayView splash = pictures.at(pictures.size() / 2).bytes;
    const BookPackage deb = bookPackage(book, info, bytes + appended, splash, options.program);
    writeProgram(options.out.isEmpty() ? deb.fileName : options.out, {deb.bytes}, 0644);
}

// Points fontconfig, before Qt starts it, at a configuration that knows no installed font, as the
// build draws the backgrounds: only the faces the generator carries are drawn with, so a book's
// pictures come out the same on every machine.
void seeNoInstalledFont(const QTemporaryDir &dir) {
    const QString conf = dir.filePath(QStringLiteral("fonts.conf"));
    QFile file(conf);
    if (file.open(QIODevice::WriteOnly))
        file.write("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
                   "<cachedir>" +
                   dir.filePath(QStringLiteral("cache")).toHtmlEscaped().toUtf8() +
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
    const std::variant<Options, int> read = readCommandLine(app.arguments());
    if (const int *code = std::get_if<int>(&read))
        return *code;
    const Options &options = std::get<Options>(read);
    try {
        makeBook(options);
    } catch (const BookError &e) {
        std::fprintf(stderr, "qavelund-make: %s\n", e.what());
        return 1;
    }
    return 0;
}
