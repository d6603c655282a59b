// SPDX-License-Identifier: MIT
#pragma once

// The content package made from a book's sources, shared by the builder that links it into the
// program and by qavelund-make that appends it to a copy of the program. A fault in the sources
// is refused with a BookError naming the file and the fault.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Kind and name as the program looks them up; the package stores them in upper case.
struct Blob {
    Blob(const QString &kind, const QString &name, QByteArray bytes, QString text)
        : kind(kind.toUpper().toLatin1()), name(name.toUpper().toLatin1()), bytes(std::move(bytes)),
          text(std::move(text)) {}

    QByteArray kind;
    QByteArray name;
    QByteArray bytes;
    QString text; // chapters only: the text a reader must show
};

inline constexpr unsigned short arabicLanguage = 3073;

// The package proper, and beside it the window pictures at twice the size; and what the
// author should hear of although the book is made, each a line naming the file.
struct Package {
    QList<Blob> blobs;
    QList<Blob> pictures2x;
    QStringList warnings;
};

// A window background as given: where it came from, for messages, and its bytes.
struct Picture {
    QString origin;
    QByteArray bytes;
};

class BookDir;

// The book in `book` (toc.txt, chapters/NN.txt or NN.rtf, pages/1.htm …) with its backgrounds:
// each window's picture in order, then each at twice the size.
Package buildPackage(const BookDir &book, const QList<Picture> &backgrounds);
