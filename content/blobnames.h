// SPDX-License-Identifier: MIT
#pragma once

#include <QLatin1String>
#include <QString>

// The blobs of the content package, named once for the builder that writes them and for the
// program that looks them up. The package stores kinds and names in upper case, as resource
// names are stored; lookups ignore ASCII case. The window pictures are named by the window
// layouts (windows/layout.h), which hold their sizes too.
namespace blob {

inline constexpr QLatin1String chapterKind("rtf");
inline constexpr QLatin1String contentsKind("txt");
inline constexpr QLatin1String pageKind("htm");
inline constexpr QLatin1String pictureKind("jpg");

// The table of contents.
inline constexpr QLatin1String contentsName("text1");
// The information pages are 1 to pageCount.
inline constexpr int pageCount = 3;

// Chapter n (from 1): "trial" and n in decimal, without leading zeros.
inline QString chapterName(int n) {
    return QStringLiteral("trial%1").arg(n);
}
// Information page k (from 1).
inline QString pageName(int k) {
    return QStringLiteral("first%1").arg(k);
}

// A window's picture drawn at twice its size, for screens of twice the density: a blob of the
// picture kind that travels beside the package proper, named after its picture with "@2x".
inline QString picture2xName(const QString &picture) {
    return picture + QStringLiteral("@2x");
}

// The places of the program a page may link to, through a scheme of the program's own: the
// viewer routes them, and the builder refuses a page that links to any other.
inline constexpr QLatin1String programLinkScheme("qavelund");
// The reader's table of contents: the reader opens with its chapter list focused.
inline constexpr QLatin1String contentsLink("qavelund:contents");

} // namespace blob
