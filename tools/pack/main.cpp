// SPDX-License-Identifier: MIT
// The content builder: reads the book's sources and writes the content package as a C++
// source that the program links, or refuses the book with a message naming the file and the
// fault. Nothing is written unless the whole package could be made.

#include "bookerror.h"
#include "chapter.h"
#include "content/blobnames.h"
#include "cp1256.h"
#include "rtfwriter.h"
#include "windows/layout.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimeZone>
#include <QUrl>
#include <cstdio>
#include <map>
#include <zlib.h>

namespace {

// Kind and name as the program looks them up; the package stores them in upper case.
struct Blob {
    Blob(const QString &kind, const QString &name, QByteArray bytes, QString text)
        : kind(kind.toUpper().toLatin1()), name(name.toUpper().toLatin1()), bytes(std::move(bytes)),
          text(std::move(text)) {}

    QByteArray kind;
    QByteArray name;
    QByteArray bytes;
    QString text; // chapters only: the text a reader must show
};

constexpr unsigned short arabicLanguage = 3073;

QByteArray readFile(const QString &path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw BookError(QStringLiteral("%1: cannot be read").arg(path));
    return in.readAll();
}

QString readUtf8(const QString &path) {
    const QByteArray bytes = readFile(path);
    QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes)
        throw BookError(QStringLiteral("%1: is not UTF-8 text").arg(path));
    text.remove(QLatin1Char('\r'));
    return text;
}

QStringList tableOfContents(const QString &path) {
    QString text = readUtf8(path);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        throw BookError(QStringLiteral("%1: the table of contents is empty").arg(path));
    const QStringList titles = text.split(QLatin1Char('\n'));
    // An empty last line is not counted when the titles are read back: the book would list
    // one chapter fewer than it carries.
    if (titles.last().isEmpty())
        throw BookError(
            QStringLiteral("%1:%2: the last title is empty").arg(path).arg(titles.size()));
    return titles;
}

QByteArray pack(const QByteArray &rtf) {
    uLongf size = compressBound(uLong(rtf.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &size,
                  reinterpret_cast<const Bytef *>(rtf.constData()), uLong(rtf.size()), 9) != Z_OK)
        throw BookError(QStringLiteral("zlib could not pack a chapter"));
    packed.resize(qsizetype(size));
    return packed;
}

// Chapters are the files NN.txt numbered 1 … N without a gap, N being the number of titles.
std::map<int, QString> chapterFiles(const QString &dir, int titles) {
    static const QRegularExpression name(QStringLiteral("^0*([1-9][0-9]*)\\.txt$"));
    std::map<int, QString> files;
    for (const QString &entry : QDir(dir).entryList(QDir::Files, QDir::Name)) {
        const QString path = dir + u'/' + entry;
        const auto m = name.match(entry);
        if (!m.hasMatch())
            throw BookError(QStringLiteral("%1: not a chapter file name (NN.txt)").arg(path));
        const int n = m.captured(1).toInt();
        if (!files.emplace(n, path).second)
            throw BookError(QStringLiteral("%1: a second file for chapter %2").arg(path).arg(n));
        if (n > titles)
            throw BookError(QStringLiteral("%1: extra chapter %2, the table of contents lists %3")
                                .arg(path)
                                .arg(n)
                                .arg(titles));
    }
    for (int n = 1; n <= titles; ++n) {
        if (!files.count(n))
            throw BookError(QStringLiteral("%1/%2.txt: missing chapter %3 of the %4 the table of "
                                           "contents lists")
                                .arg(dir)
                                .arg(n, 2, 10, QLatin1Char('0'))
                                .arg(n)
                                .arg(titles));
    }
    return files;
}

// A background must be a baseline JPEG of exactly its window's picture size.
QByteArray background(const QString &path, QSize expected) {
    const QByteArray bytes = readFile(path);
    QImageReader reader(path);
    if (reader.format() != "jpeg")
        throw BookError(QStringLiteral("%1: not a JPEG picture").arg(path));
    if (reader.size() != expected)
        throw BookError(QStringLiteral("%1: the picture is %2 x %3, its window needs %4 x %5")
                            .arg(path)
                            .arg(reader.size().width())
                            .arg(reader.size().height())
                            .arg(expected.width())
                            .arg(expected.height()));
    if (!bytes.contains("\xFF\xC0"))
        throw BookError(QStringLiteral("%1: not a baseline JPEG").arg(path));
    return bytes;
}

QByteArray windows1256Lines(const QString &text, const QString &path) {
    QString crlf = text;
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return encode1256(crlf, path);
}

// A page's links must lead somewhere: outside (the desktop's browser or mail program), to a place
// of the program the viewer routes, or within the page itself. The other pages are never beside
// it when it shows (one page is staged at a time), so a link to any other file is dead.
void checkLinks(const QString &page, const QString &path) {
    static const QRegularExpression link(
        QStringLiteral("<a\\s[^>]*?\\bhref\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QStringList outside{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("mailto")};
    const QString self = QFileInfo(path).fileName();
    for (auto it = link.globalMatch(page); it.hasNext();) {
        const auto m = it.next();
        const QString target = m.captured(1) + m.captured(2) + m.captured(3);
        const QUrl url(target);
        const QString file = url.path();
        const bool fine = outside.contains(url.scheme()) ||
                          url == QUrl(blob::contentsLink) ||
                          (url.scheme().isEmpty() && (file.isEmpty() || file == self));
        if (!fine) {
            const int line = int(page.left(m.capturedStart()).count(QLatin1Char('\n'))) + 1;
            throw BookError(QStringLiteral("%1:%2: the link %3 leads to no page of the book")
                                .arg(path)
                                .arg(line)
                                .arg(target));
        }
    }
}

// The package proper, and beside it the window pictures at twice the size.
struct Package {
    QList<Blob> blobs;
    QList<Blob> pictures2x;
};

Package buildPackage(const QString &book, const QStringList &backgrounds) {
    QList<Blob> blobs;
    const QString tocPath = book + QStringLiteral("/toc.txt");
    const QStringList titles = tableOfContents(tocPath);
    const QDateTime stamp(QDate(2026, 12, 19), QTime(9, 0), Qt::UTC);
    for (const auto &[n, path] :
         chapterFiles(book + QStringLiteral("/chapters"), int(titles.size()))) {
        const QString source = readUtf8(path);
        encode1256(source, path); // refuses a character the code page lacks, with its line
        const Chapter chapter = parseChapter(source, path);
        const QByteArray rtf = chapterRtf(chapter, path, stamp);
        blobs.append({blob::chapterKind, blob::chapterName(n), pack(rtf), chapter.plainText()});
    }
    blobs.append({blob::contentsKind,
                  blob::contentsName,
                  windows1256Lines(titles.join(QLatin1Char('\n')), tocPath),
                  {}});
    for (int page = 1; page <= blob::pageCount; ++page) {
        const QString path = book + QStringLiteral("/pages/%1.htm").arg(page);
        const QString source = readUtf8(path);
        checkLinks(source, path);
        blobs.append({blob::pageKind, blob::pageName(page), windows1256Lines(source, path), {}});
    }
    const auto &windows = layout::windowsByPicture;
    const qsizetype count = qsizetype(std::size(windows));
    if (backgrounds.size() != 2 * count)
        throw BookError(QStringLiteral("%1 backgrounds are needed (each picture, then each at "
                                       "twice the size), %2 given")
                            .arg(2 * count)
                            .arg(backgrounds.size()));
    QList<Blob> pictures2x;
    for (qsizetype i = 0; i < count; ++i) {
        const QString name = QString::fromLatin1(windows[i]->picture);
        const QSize size = windows[i]->pictureSize;
        blobs.append({blob::pictureKind, name, background(backgrounds.at(i), size), {}});
        pictures2x.append({blob::pictureKind,
                           blob::picture2xName(name),
                           background(backgrounds.at(count + i), size * 2),
                           {}});
    }
    return {blobs, pictures2x};
}

// One table of entries named `table`, with its count, over the arrays blob<first> onwards.
QByteArray entryTable(const QByteArray &table, const QList<Blob> &blobs, qsizetype first) {
    QByteArray out = "const PackageEntry " + table + "Entries[] = {\n";
    for (qsizetype i = 0; i < blobs.size(); ++i) {
        const Blob &b = blobs.at(i);
        out += "    {\"" + b.kind + "\", \"" + b.name + "\", " +
               QByteArray::number(arabicLanguage) + ", blob" + QByteArray::number(first + i) +
               ", " + QByteArray::number(b.bytes.size()) + "},\n";
    }
    out += "};\nconst int " + table + "EntryCount = " + QByteArray::number(blobs.size()) + ";\n";
    return out;
}

QByteArray packageSource(const Package &package) {
    QByteArray out = "// Generated by qavelund-pack from the book's sources. Do not edit.\n"
                     "#include \"content/package.h\"\n\nnamespace {\n";
    static const char hex[] = "0123456789abcdef";
    const QList<Blob> blobs = package.blobs + package.pictures2x;
    for (qsizetype i = 0; i < blobs.size(); ++i) {
        out += "const char blob" + QByteArray::number(i) + "[] =";
        const QByteArray &bytes = blobs.at(i).bytes;
        for (qsizetype at = 0; at < bytes.size(); ++at) {
            if (at % 32 == 0)
                out += at ? "\"\n    \"" : "\n    \"";
            const auto b = static_cast<unsigned char>(bytes.at(at));
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        }
        out += bytes.isEmpty() ? " \"\";\n" : "\";\n";
    }
    out += "} // namespace\n\n";
    out += entryTable("package", package.blobs, 0);
    out += entryTable("pictures2x", package.pictures2x, package.blobs.size());
    return out;
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw BookError(QStringLiteral("%1: cannot be written").arg(path));
}

// Writes each blob as NAME.kind and each chapter's expected text as NAME.text (UTF-8), for the
// tests and benchmarks that look at the package from outside.
void dumpBlobs(const QString &dir, const QList<Blob> &blobs) {
    QDir().mkpath(dir);
    for (const Blob &b : blobs) {
        const QString base = dir + u'/' + QString::fromLatin1(b.name).toLower();
        writeFile(base + u'.' + QString::fromLatin1(b.kind).toLower(), b.bytes);
        if (b.kind == "RTF")
            writeFile(base + QStringLiteral(".text"), b.text.toUtf8());
    }
}

} // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Builds the content package from a book's sources."));
    cli.addHelpOption();
    const QCommandLineOption book(QStringLiteral("book"),
                                  QStringLiteral("The book's source directory."),
                                  QStringLiteral("dir"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The C++ source to write."),
                                 QStringLiteral("file"));
    const QCommandLineOption dump(QStringLiteral("dump"),
                                  QStringLiteral("Also write every blob here."),
                                  QStringLiteral("dir"));
    cli.addOptions({book, out, dump});
    cli.addPositionalArgument(
        QStringLiteral("backgrounds"),
        QStringLiteral("image1.jpg … image5.jpg, then image1@2x.jpg … image5@2x.jpg."));
    cli.process(app);
    if (!cli.isSet(book) || !cli.isSet(out)) {
        std::fprintf(stderr, "qavelund-pack: --book and --out are needed\n");
        return 2;
    }
    try {
        const Package package = buildPackage(cli.value(book), cli.positionalArguments());
        if (cli.isSet(dump))
            dumpBlobs(cli.value(dump), package.blobs + package.pictures2x);
        writeFile(cli.value(out), packageSource(package));
    } catch (const BookError &e) {
        std::fprintf(stderr, "qavelund-pack: %s\n", e.what());
        return 1;
    }
    return 0;
}
