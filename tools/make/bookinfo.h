// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The book's own name, from book.ini in the book's directory: UTF-8 lines `key = value`, an
// optional [book] section line, comments starting with # or ;. The keys are title and author,
// both needed, and for the book's Debian package (qavelund-make --deb) name, version, licence
// and maintainer; any other key is refused as a likely misspelling. A value holds no control
// character, and none is longer than longestTitle characters (the title and the author are
// drawn on every window).
struct BookInfo {
    QString title;
    QString author;
    QString name;       // the package's name; derived from the title when not given
    QString version;    // the package's version
    QString licence;    // the book's licence, a short name such as CC-BY-SA-4.0
    QString maintainer; // who answers for the package: "Name <address>"
};

inline constexpr qsizetype longestTitle = 200;

class BookDir;
BookInfo readBookInfo(const BookDir &book);
