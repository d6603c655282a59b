// SPDX-License-Identifier: MIT
#pragma once

#include "blobnames.h"

#include <QString>
#include <cstring>

// The staged-file table: every blob a window shows reaches its control through one of these
// files in the scratch directory, and each row says which blob goes to which file, whether the
// directory is made sure of first, and whether the file goes once its consumer is done with it.
// The file names are spelled here and nowhere else.
namespace staged {

struct File {
    QLatin1String kind;
    QString name;       // the blob
    QString file;       // its file in the scratch directory
    int chapter;        // the chapter inflated into the file; 0 for a blob copied unchanged
    bool makeSureFirst; // the scratch directory is made sure of before the staging
    bool deleted;       // the file goes once its consumer is done with it; else it stays
};

// The one file every chapter is inflated into.
inline QString chapterFile() {
    return QStringLiteral("5.rtf");
}

// A window's background, to its numbered file: deleted right after loading. At scale 2 the
// blob is the picture drawn at twice the size, staged to the same file.
inline File picture(const char *name, int scale = 1) {
    static constexpr struct {
        const char *name;
        const char *file;
    } pictures[] = {{"image1", "1.jpg"},
                    {"image2", "2.jpg"},
                    {"image3", "3.jpg"},
                    {"image4", "4.jpg"},
                    {"image5", "5.jpg"}};
    for (const auto &p : pictures) {
        if (std::strcmp(p.name, name) == 0)
            return {blob::pictureKind,
                    scale == 2 ? blob::picture2xName(QString::fromLatin1(name))
                               : QString::fromLatin1(name),
                    QString::fromLatin1(p.file), 0, true, true};
    }
    qFatal("%s is no window picture", name);
}

// The table of contents for the reader's creation: deleted once the chapter list is filled.
inline File contentsForChapterList() {
    return {blob::contentsKind, blob::contentsName, QStringLiteral("1.txt"), 0, true, true};
}
// The table of contents for every showing of the main menu: deleted right after loading.
inline File contentsForMenu() {
    return {blob::contentsKind, blob::contentsName, QStringLiteral("x.txt"), 0, true, true};
}
// Information page k: deleted once the viewer has closed.
inline File page(int k) {
    return {blob::pageKind, blob::pageName(k), QStringLiteral("%1.htm").arg(k), 0, true, true};
}
// Chapter n to read or print: deleted right after loading (the reader's list) or printing (the
// whole-book print).
inline File chapterToShow(int n) {
    return {blob::chapterKind, blob::chapterName(n), chapterFile(), n, true, true};
}
// Chapter n for the whole-book search or an opened hit: kept, so the file holds the chapter
// staged last. The search makes sure of the directory once before its first chapter; an
// opened hit finds it made by the search that produced the hit.
inline File chapterKept(int n) {
    return {blob::chapterKind, blob::chapterName(n), chapterFile(), n, false, false};
}

} // namespace staged
