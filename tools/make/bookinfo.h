// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The book's own name, from book.ini in the book's directory: UTF-8 lines `key = value`, an
// optional [book] section line, comments starting with # or ;. The keys are title and author,
// both needed; any other key is refused as a likely misspelling.
struct BookInfo {
    QString title;
    QString author;
};

BookInfo readBookInfo(const QString &path);
