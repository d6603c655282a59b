// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The book's own name, from book.ini in the book's directory: UTF-8 lines `key = value`, an
// optional [book] section line, comments starting with # or ;. The keys are title and author,
// both needed; any other key is refused as a likely misspelling. Either is drawn on every
// window, so a longer one than longestTitle characters is refused.
struct BookInfo {
    QString title;
    QString author;
};

inline constexpr qsizetype longestTitle = 200;

class BookDir;
BookInfo readBookInfo(const BookDir &book);
