// SPDX-License-Identifier: MIT
#include "bookcheck.h"

#include "content/chapterinflater.h"
#include "content/ownpackage.h"
#include "windows/layout.h"
#include "windows/workstore.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// Goes through an appended book in a fixed order: contents, chapters, information pages, pictures.
// BookCheck looks entries up and words the faults, the free functions judge the bytes, and
// checkOwnBook drives both. The contents come first because their number of titles decides how
// many chapters are asked for. All chapters are looked up before the first is inflated, so a
// missing one is reported ahead of a damaged one.
class BookCheck {
public:
    explicit BookCheck(const FilePackage &book) : m_book(book) {}

    // The entry's bytes, or the error naming it when it is missing.
    QByteArrayView entry(const QString &what, const QString &kind, const QString &name) const {
        try {
            return lookupBlob(kind, name);
        } catch (const Error &) {
            throw fault(what, kind, name, QStringLiteral("is missing"));
        }
    }

    Error fault(const QString &what, const QString &kind, const QString &name,
                const QString &how) const {
        return damagedBook(m_book.file, QStringLiteral("%1 (%2 %3) %4")
                                            .arg(what, kind.toUpper(), name.toUpper(), how));
    }

private:
    const FilePackage &m_book;
};

// Whether the packed chapter inflates to its end marker, without a data error.
bool inflates(QByteArrayView packed) {
    // An Error becomes a plain false here because this runs on worker threads, where an exception
    // leaving the thread's function would end the whole process.
    try {
        ChapterInflater inflater(packed);
        char buffer[65536];
        while (inflater.read(buffer, sizeof buffer) > 0) {
        }
        return inflater.complete();
    } catch (const Error &) {
        return false;
    }
}

// The first chapter, by number from 1, that does not inflate, or 0: the chapters inflated side
// by side on a few threads, so a large book costs its start little more than its largest
// chapter does.
int firstNotInflating(const std::vector<QByteArrayView> &chapters) {
    // Of char, not bool: vector<bool> packs its elements into shared bits, so threads writing
    // neighbouring results would race.
    std::vector<char> broken(chapters.size(), 0);
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // Each fetch of the counter gives an index to one thread alone, so a thread held by a long
        // chapter does not delay the others.
        for (size_t i = next++; i < chapters.size(); i = next++)
            broken[i] = !inflates(chapters[i]);
    };
    // hardware_concurrency may return 0, which the clamp raises to 1. With 16 cores and 3 chapters
    // this gives min(8, 3) = 3: two new threads and the calling one.
    const size_t helpers =
        std::min<size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u), chapters.size());
    std::vector<std::thread> threads;
    for (size_t t = 1; t < helpers; ++t)
        threads.emplace_back(work);
    work();
    // The results may be read only after every join, which also makes the threads' writes visible
    // here.
    for (std::thread &t : threads)
        t.join();
    // The search runs in chapter order, whichever thread finished first: a mark at index 4 gives
    // chapter 5.
    const auto first = std::find(broken.begin(), broken.end(), 1);
    return first == broken.end() ? 0 : int(first - broken.begin()) + 1;
}

bool isJpeg(QByteArrayView bytes) {
    return bytes.startsWith("\xFF\xD8\xFF");
}

} // namespace

void checkOwnBook() {
    const FilePackage &own = ownPackage();
    if (!own.appended)
        return;
    const BookCheck check(own);

    const QString contents = QStringLiteral("the table of contents");
    const QByteArrayView toc = check.entry(contents, blob::contentsKind, blob::contentsName);
    WorkStore titles;
    try {
        titles.LoadFromData(toc);
    } catch (const Error &) {
        throw check.fault(contents, blob::contentsKind, blob::contentsName,
                          QStringLiteral("cannot be read"));
    }
    std::vector<QByteArrayView> chapters;
    for (int n = 1; n <= titles.count(); ++n)
        chapters.push_back(check.entry(QStringLiteral("chapter %1").arg(n), blob::chapterKind,
                                       blob::chapterName(n)));
    if (const int n = firstNotInflating(chapters); n > 0)
        throw check.fault(QStringLiteral("chapter %1").arg(n), blob::chapterKind,
                          blob::chapterName(n), QStringLiteral("does not inflate"));
    // Only presence matters for these pages, so the returned bytes are dropped.
    for (int k = 1; k <= blob::pageCount; ++k)
        check.entry(QStringLiteral("information page %1").arg(k), blob::pageKind, blob::pageName(k));
    for (const layout::Window *window : layout::windowsByPicture) {
        const QString picture = QString::fromLatin1(window->picture);
        for (const QString &name : {picture, blob::picture2xName(picture)}) {
            const QString what = QStringLiteral("a window's picture");
            if (!isJpeg(check.entry(what, blob::pictureKind, name)))
                throw check.fault(what, blob::pictureKind, name, QStringLiteral("is not a JPEG picture"));
        }
    }
}
