// SPDX-License-Identifier: MIT
#include "chapters.h"

#include "content/blobnames.h"
#include "base/error.h"
#include "content/package.h"
#include "content/staging.h"

#include <QFile>

namespace support {

QStringList stageEveryChapter(const QString &dir) {
    QStringList files;
    for (int n = 1;; ++n) {
        try {
            // Called only for its Error, which ends the loop; one raised by stageChapter below is
            // outside the try and reaches the caller.
            lookupBlob(blob::chapterKind, blob::chapterName(n));
        } catch (const Error &) {
            return files; // past the last chapter
        }
        const QString file = dir + QStringLiteral("/chapter%1.rtf").arg(n);
        // QFile::copy refuses to overwrite, so a file left by an earlier run must go first.
        QFile::remove(file);
        if (!QFile::copy(stageChapter(n), file))
            return {};
        files << file;
    }
}

namespace {

// Text for RTF: Arabic as \u escapes.
QByteArray rtfText(const QString &text) {
    QByteArray rtf;
    for (const QChar c : text)
        rtf += c.unicode() < 128 ? QByteArray(1, char(c.unicode()))
                                 : "\\u" + QByteArray::number(c.unicode()) + '?';
    return rtf;
}

} // namespace

QByteArray chapterWithNotes(int paragraphs, const QList<int> &marks, const QList<int> &words) {
    QByteArray rtf = R"({\rtf1\ansi\ansicpg1256\deff0{\fonttbl{\f0\fcharset178 Amiri;}})";
    for (int n = 1, note = 0; n <= paragraphs; ++n) {
        rtf += R"(\pard\rtlpar\f0\fs28 )" +
               rtfText(QStringLiteral("الفقرة %1 من نص التجربة").arg(1000 + n));
        // note carries on from paragraph to paragraph, so marks must ascend: {2, 2, 5} puts two
        // notes in paragraph 2, but {5, 2} never reaches its second. words needs an entry for each
        // note written.
        for (; note < marks.size() && marks.at(note) == n; ++note) {
            rtf += R"({\super\chftn}{\footnote\pard\plain\rtlpar\f0\fs20{\super\chftn} )";
            for (int w = 1; w <= words.at(note); ++w)
                rtf += QByteArray::number(10000 * (note + 1) + w) + ' ';
            rtf += '}';
        }
        rtf += "\\par\n";
    }
    return rtf + '}';
}

} // namespace support
