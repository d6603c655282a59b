// SPDX-License-Identifier: MIT
#include "marksexport.h"

#include "base/error.h"
#include "base/say.h"
#include "base/writeall.h"
#include "content/chapterinflater.h"
#include "content/package.h"
#include "markanchors.h"
#include "reader/bookidentity.h"
#include "reader/marksmarkdown.h"
#include "reader/storefile.h"
#include "richtext/loading.h"
#include "workstore.h"

#include <QFileInfo>
#include <QSet>
#include <QTextDocument>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// The contents blob holds one title a line, in chapter order. The size of the list also tells
// anchoredInBook() how many chapters the book has, so a line too many or too few would change
// which marks count as orphaned.
QStringList chapterTitles() {
    WorkStore contents;
    contents.LoadFromData(lookupBlob(blob::contentsKind, blob::contentsName));
    QStringList titles;
    for (int i = 0; i < contents.count(); ++i)
        titles.append(contents.line(i));
    return titles;
}

// Empty when errno is 0. It reads whatever the last failing call left, so it must run before
// anything else can overwrite errno.
QString reason() {
    return errno ? QString::fromLocal8Bit(std::strerror(errno)) : QString();
}

} // namespace

QString chapterTextOf(int n) {
    return readDocument(inflatedInMemory(lookupBlob(blob::chapterKind, blob::chapterName(n))))
        ->toRawText();
}

QList<Mark> anchoredInBook(QList<Mark> marks) {
    const qsizetype chapters = chapterTitles().size();
    // A set, so that a chapter with many marks is inflated and read once.
    QSet<int> holding;
    for (Mark &mark : marks) {
        // The last chapter's number equals the count: with 30 titles, chapter 30 is read and
        // chapter 31 orphans its mark.
        if (mark.chapter <= chapters)
            holding.insert(mark.chapter);
        else
            mark.orphaned = true;
    }
    for (const int n : holding)
        anchorMarks(marks, n, chapterTextOf(n));
    return marks;
}

void exportMarks(const QList<Mark> &marks, const QString &file) {
    if (file.isEmpty())
        throw Error(say("No file named to write the marks to", "لم يُسمَّ ملف تُكتب فيه العلامات"));
    // Built whole before the target is touched, so an exception while reading a chapter leaves an
    // existing file as it was.
    const QByteArray bytes = marksMarkdown(ownBookIdentity().applicationTitle(), chapterTitles(),
                                           anchoredInBook(marks))
                                 .toUtf8();

    // Cleared so that a code left by earlier work is not reported as the reason.
    errno = 0;
    bool written;
    if (file == QLatin1String("-")) {
        written = writeAll(STDOUT_FILENO, bytes.constData(), bytes.size());
    } else {
        // The file goes where it is named: a folder that is not there is told, not made.
        const QFileInfo target(file), folder(target.absolutePath());
        // A missing folder is tested first, since isDir() is false for it too and would give the
        // wrong reason.
        const int refused = !folder.exists() ? ENOENT
                            : !folder.isDir() ? ENOTDIR
                            : target.isDir()  ? EISDIR
                                              : 0;
        // Set after the checks, which may change errno themselves.
        errno = refused;
        written = refused == 0 && writeStoreFile(file, bytes);
    }
    if (!written) {
        const QString why = reason();
        const QString name = file == QLatin1String("-") ? say("standard output", "المخرج القياسي") : file;
        throw Error(why.isEmpty() ? say("Cannot write %1", "تعذرت الكتابة إلى %1").arg(name)
                                  : say("Cannot write %1: %2", "تعذرت الكتابة إلى %1: %2")
                                        .arg(name, why));
    }
}
