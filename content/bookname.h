// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <optional>

// The book's own name, carried by a made book as a blob of its own so the program knows which
// book it is (its reader's store is the book's, whatever the file is called). Written by
// qavelund-make from book.ini, read by the reader's model: the title and the author, one line
// each, in UTF-8. The built-in book carries none.
namespace blob {

inline constexpr QLatin1String bookNameKind("txt");
inline constexpr QLatin1String bookNameName("book");

struct BookName {
    QString title;
    QString author;
};

inline QByteArray bookNameBytes(const BookName &name) {
    return (name.title + QChar(u'\n') + name.author + QChar(u'\n')).toUtf8();
}

// None unless the bytes are two lines of valid UTF-8, a title that is not empty first.
inline std::optional<BookName> readBookName(QByteArrayView bytes) {
    if (!bytes.endsWith('\n') || !bytes.isValidUtf8())
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(bytes.chopped(1)).split(u'\n');
    if (lines.size() != 2 || lines[0].isEmpty())
        return std::nullopt;
    return BookName{lines[0], lines[1]};
}

} // namespace blob
