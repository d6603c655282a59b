// SPDX-License-Identifier: MIT
#include "book.h"

#include "base/error.h"
#include "bookerror.h"
#include "bookfiles.h"
#include "chapter.h"
#include "content/blobnames.h"
#include "cp1256.h"
#include "richtext/loading.h"
#include "richtext/unbrokenruns.h"
#include "rtfwriter.h"
#include "windows/layout.h"
#include "wordprocessor.h"

#include "base/say.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimeZone>
#include <QUrl>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <zlib.h>

namespace {

// The table of contents may be UTF-8 (a byte-order mark says so) or, as older tools write it,
// Windows-1256.
QString readTitles(const QByteArray &bytes, const QString &path) {
    if (bytes.startsWith("\xEF\xBB\xBF") || QString::fromUtf8(bytes).toUtf8() == bytes)
        return utf8Text(bytes, path);
    QString text = QStringDecoder("windows-1256").decode(bytes);
    text.remove(QLatin1Char('\r'));
    return text;
}

QStringList tableOfContents(const BookDir &book, const QString &path) {
    QString text = readTitles(book.read(QStringLiteral("toc.txt")), path);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        throw BookError(
            say("%1: the table of contents is empty", "%1: جدول المحتويات فارغ").arg(path));
    const QStringList titles = text.split(QLatin1Char('\n'));
    // An empty last line is not counted when the titles are read back: the book would list
    // one chapter fewer than it carries.
    if (titles.last().isEmpty())
        throw BookError(say("%1:%2: the last title is empty", "%1:%2: العنوان الأخير فارغ")
                            .arg(path)
                            .arg(titles.size()));
    return titles;
}

// Level 7 packs a chapter of RTF within a few percent of level 9's size in a third of the time,
// and its stream still says maximum compression in its header (78 DA), as the package's is.
constexpr int packLevel = 7;

QByteArray pack(const QByteArray &rtf) {
    uLongf size = compressBound(uLong(rtf.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &size,
                  reinterpret_cast<const Bytef *>(rtf.constData()), uLong(rtf.size()),
                  packLevel) != Z_OK)
        throw BookError(say("zlib could not pack a chapter", "لم تستطع zlib ضغط فصل"));
    packed.resize(qsizetype(size));
    return packed;
}

// Runs work(0) … work(count - 1) on the machine's cores, each index once; once all are done,
// the fault of the lowest index that raised one is raised again, so the message does not
// depend on which thread came first.
void forEachInParallel(qsizetype count, const std::function<void(qsizetype)> &work) {
    std::vector<std::exception_ptr> faults(static_cast<size_t>(count));
    std::atomic<qsizetype> next = 0;
    const auto worker = [&] {
        for (qsizetype i; (i = next++) < count;) {
            try {
                work(i);
            } catch (...) {
                faults[size_t(i)] = std::current_exception();
            }
        }
    };
    const auto threads = qsizetype(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (qsizetype t = 1; t < std::min(threads, count); ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread &thread : pool)
        thread.join();
    for (const std::exception_ptr &fault : faults) {
        if (fault)
            std::rethrow_exception(fault);
    }
}

// Chapters are the files NN.txt (light markup), NN.rtf, NN.md (Markdown) or a word processor's
// own NN.odt, NN.docx or NN.doc, numbered 1 … N without a gap, N being the number of titles.
std::map<int, QString> chapterFiles(const BookDir &book, int titles) {
    static const QRegularExpression name(
        QStringLiteral("^0*([1-9][0-9]*)\\.(txt|rtf|md|odt|docx|doc)$"));
    const QString dir = QStringLiteral("chapters");
    std::map<int, QString> files;
    for (const QString &entry : book.entries(dir)) {
        // A hidden file is an editor's own beside a chapter it has open (LibreOffice's
        // .~lock.03.odt#, vim's .03.txt.swp): not read, nor refused.
        if (entry.startsWith(u'.'))
            continue;
        const QString file = dir + u'/' + entry;
        const auto m = name.match(entry);
        if (!m.hasMatch())
            throw BookError(say("%1: not a chapter file name (NN.txt, NN.rtf, NN.md, NN.odt, "
                                "NN.docx or NN.doc)",
                                "%1: ليس اسم ملف فصل (NN.txt أو NN.rtf أو NN.md أو NN.odt أو "
                                "NN.docx أو NN.doc)")
                                .arg(book.pathOf(file)));
        const int n = m.captured(1).toInt();
        if (!files.emplace(n, file).second)
            throw BookError(say("%1: a second file for chapter %2", "%1: ملف ثان للفصل %2")
                                .arg(book.pathOf(file))
                                .arg(n));
    }
    // A gap is named as the chapter missing, before any chapter past the end.
    for (int n = 1; n <= titles; ++n) {
        if (!files.count(n))
            throw BookError(
                say("%1: chapter %2 is missing (%3.txt, %3.rtf, %3.md, %3.odt, %3.docx or "
                    "%3.doc), the table of contents lists %4",
                    "%1: الفصل %2 مفقود (%3.txt أو %3.rtf أو %3.md أو %3.odt أو %3.docx أو "
                    "%3.doc)، وعدد العناوين في جدول المحتويات %4")
                    .arg(book.pathOf(dir))
                    .arg(n)
                    .arg(n, 2, 10, QLatin1Char('0'))
                    .arg(titles));
    }
    if (const auto extra = files.upper_bound(titles); extra != files.end())
        throw BookError(say("%1: extra chapter %2, the table of contents lists %3",
                            "%1: فصل زائد رقمه %2، وعدد العناوين في جدول المحتويات %3")
                            .arg(book.pathOf(extra->second))
                            .arg(extra->first)
                            .arg(titles));
    return files;
}

// A background must be a baseline JPEG of exactly its window's picture size.
QByteArray background(const Picture &picture, QSize expected) {
    const QString &path = picture.origin;
    const QByteArray &bytes = picture.bytes;
    QBuffer buffer(const_cast<QByteArray *>(&bytes));
    QImageReader reader(&buffer);
    if (reader.format() != "jpeg")
        throw BookError(say("%1: not a JPEG picture", "%1: ليست صورة JPEG").arg(path));
    if (reader.size() != expected)
        throw BookError(say("%1: the picture is %2 x %3, its window needs %4 x %5",
                            "%1: مقاس الصورة %2 × %3، ونافذتها تحتاج %4 × %5")
                            .arg(path)
                            .arg(reader.size().width())
                            .arg(reader.size().height())
                            .arg(expected.width())
                            .arg(expected.height()));
    if (!bytes.contains("\xFF\xC0"))
        throw BookError(
            say("%1: not a baseline JPEG", "%1: ليست صورة JPEG أساسية (baseline)").arg(path));
    return bytes;
}

// A word longer than the reader lays out whole is broken for it wherever the limit falls; the
// author may rather put a space in.
void warnOfOverlongWords(QString text, const QString &path, QStringList &warnings) {
    text.remove(QChar(loadedBreak));
    const qsizetype longest = longestUnbrokenRun(text);
    if (longest > unbrokenRunLimit)
        warnings << say("%1: a word of %2 characters without a space; the reader "
                        "breaks it every %3",
                        "%1: كلمة من %2 حرفا بلا مسافة، يقطعها القارئ كل %3 حرف")
                        .arg(path)
                        .arg(longest)
                        .arg(unbrokenRunLimit);
}

// Expects text whose CRs are already removed, as readUtf8 and readTitles do; otherwise a CRLF
// would become CR CR LF. The path is passed on for the encoder's messages.
QByteArray windows1256Lines(const QString &text, const QString &path) {
    QString crlf = text;
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return encode1256(crlf, path);
}

// A chapter written by a word processor: it must be RTF the program's own reader reads.
Blob rtfChapter(int n, const QByteArray &rtf, const QString &path) {
    if (!rtf.startsWith("{\\rtf"))
        throw BookError(say("%1: not an RTF document", "%1: ليس مستند RTF").arg(path));
    std::unique_ptr<QTextDocument> document;
    try {
        document = readDocument(rtf);
    } catch (const Error &e) {
        throw BookError(
            say("%1: the program cannot read it: %2", "%1: لا يستطيع البرنامج قراءته: %2")
                .arg(path, e.message()));
    }
    const QString text = document->toPlainText();
    if (text.trimmed().isEmpty())
        throw BookError(say("%1: the chapter holds no text", "%1: لا نص في الفصل").arg(path));
    return {blob::chapterKind, blob::chapterName(n), pack(rtf), text};
}

// A chapter in Markdown (CommonMark with GitHub's tables), read by Qt's own Markdown reader and
// written as RTF, which must then read as any RTF chapter does.
Blob markdownChapter(int n, const QByteArray &bytes, const QString &path, const QDateTime &stamp) {
    const QString source = utf8Text(bytes, path);
    encode1256(source, path); // refuses a character the code page lacks, with its line
    QTextDocument document;
    document.setMarkdown(source, QTextDocument::MarkdownDialectGitHub);
    // The reader shows a chapter's text alone: a picture is named, not dropped.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                throw BookError(
                    say("%1: the picture %2 cannot stand in a chapter, which is text alone",
                        "%1: لا مكان للصورة %2 في الفصل، فالفصل نص وحده")
                        .arg(path, it.fragment().charFormat().toImageFormat().name()));
        }
    }
    return rtfChapter(n, documentRtf(document, path, stamp), path);
}

Blob markupChapter(int n, const QByteArray &bytes, const QString &path, const QDateTime &stamp) {
    const QString source = utf8Text(bytes, path);
    encode1256(source, path); // refuses a character the code page lacks, with its line
    const Chapter chapter = parseChapter(source, path);
    const QByteArray rtf = chapterRtf(chapter, path, stamp);
    return {blob::chapterKind, blob::chapterName(n), pack(rtf), chapter.plainText()};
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
        const bool fine = outside.contains(url.scheme()) || url == QUrl(blob::contentsLink) ||
                          (url.scheme().isEmpty() && (file.isEmpty() || file == self));
        if (!fine) {
            const int line = int(page.left(m.capturedStart()).count(QLatin1Char('\n'))) + 1;
            throw BookError(say("%1:%2: the link %3 leads to no page of the book",
                                "%1:%2: الرابط %3 لا يؤدي إلى صفحة من صفحات الكتاب")
                                .arg(path)
                                .arg(line)
                                .arg(target));
        }
    }
}

} // namespace

Package buildPackage(const BookDir &book, const QList<Picture> &backgrounds) {
    QList<Blob> blobs;
    QStringList warnings;
    const QString tocPath = book.pathOf(QStringLiteral("toc.txt"));
    const QStringList titles = tableOfContents(book, tocPath);
    const QDateTime stamp(QDate(2026, 12, 19), QTime(9, 0), Qt::UTC);
    const std::map<int, QString> files = chapterFiles(book, int(titles.size()));
    const std::vector<std::pair<int, QString>> chapters(files.begin(), files.end());
    std::vector<std::optional<Blob>> made(chapters.size());
    forEachInParallel(qsizetype(chapters.size()), [&](qsizetype i) {
        const auto &[n, file] = chapters[size_t(i)];
        const QString path = book.pathOf(file);
        const QByteArray bytes = book.read(file);
        const QString kind = QFileInfo(file).suffix();
        if (kind == QLatin1String("rtf"))
            made[size_t(i)] = rtfChapter(n, bytes, path);
        else if (kind == QLatin1String("md"))
            made[size_t(i)] = markdownChapter(n, bytes, path, stamp);
        else if (kind == QLatin1String("txt"))
            made[size_t(i)] = markupChapter(n, bytes, path, stamp);
        else // a word processor's own
            made[size_t(i)] = rtfChapter(n, convertedToRtf(bytes, path), path);
    });
    for (size_t i = 0; i < chapters.size(); ++i) {
        blobs.append(*std::move(made[i]));
        warnOfOverlongWords(blobs.last().text, book.pathOf(chapters[i].second), warnings);
    }
    blobs.append({blob::contentsKind,
                  blob::contentsName,
                  windows1256Lines(titles.join(QLatin1Char('\n')), tocPath),
                  {}});
    for (int page = 1; page <= blob::pageCount; ++page) {
        const QString file = QStringLiteral("pages/%1.htm").arg(page);
        const QString path = book.pathOf(file);
        const QString source = utf8Text(book.read(file), path);
        checkLinks(source, path);
        blobs.append({blob::pageKind, blob::pageName(page), windows1256Lines(source, path), {}});
    }
    const auto &windows = layout::windowsByPicture;
    const qsizetype count = qsizetype(std::size(windows));
    if (backgrounds.size() != 2 * count)
        throw BookError(say("%1 backgrounds are needed (each picture, then each at "
                            "twice the size), %2 given",
                            "يلزم %1 من الخلفيات (كل صورة ثم كل صورة بضعف حجمها)، والمعطى %2")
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
    return {blobs, pictures2x, warnings};
}
