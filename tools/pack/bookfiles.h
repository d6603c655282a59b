// SPDX-License-Identifier: MIT
#pragma once

// The files a book is made from, read safely whoever made the directory: each is a plain file
// reached inside the book's directory without following a link (a link to a secret would be
// packed into a program anyone may read), opened without blocking (a FIFO or a device is
// refused before it is read) and no larger than a cap (a chapter of /dev/zero would fill the
// machine).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The largest file of a book taken unless the maker is told otherwise.
inline constexpr qint64 defaultLargestFile = 64 * 1024 * 1024;

class BookDir {
public:
    // The directory opened once; every file is then read through it. Refused with a BookError
    // when it is not a directory.
    BookDir(const QString &path, qint64 largestFile = defaultLargestFile);
    ~BookDir();
    BookDir(const BookDir &) = delete;
    BookDir &operator=(const BookDir &) = delete;

    // The path a message names, "book/chapters/01.rtf" for "chapters/01.rtf".
    QString pathOf(const QString &relative) const;
    qint64 largestFile() const { return m_largest; }

    // A file's bytes; refused when it is missing, a link, not a plain file, larger than the cap
    // or unreadable.
    QByteArray read(const QString &relative) const;
    // The same, but nothing when there is no such entry at all.
    std::optional<QByteArray> readIfThere(const QString &relative) const;
    // The names in a folder of the book, sorted; refused when the folder is missing or a link.
    QStringList entries(const QString &relative) const;

private:
    QString m_path;
    qint64 m_largest;
    int m_fd = -1;
};

// A file named on the command line (the program to copy, a picture the build drew): links are
// followed, but it must be a plain file, opened without blocking, of at most `largest` bytes.
QByteArray readPlainFile(const QString &path, qint64 largest);

// The text of a file's bytes as UTF-8 with CR taken out; refused, naming `path`, when it is
// not UTF-8.
QString utf8Text(const QByteArray &bytes, const QString &path);
