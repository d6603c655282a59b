// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct BookInfo;
class BookDir;

// A made book as a Debian package that a reader installs with `apt install ./FILE.deb`: the
// made program as /usr/bin/NAME (NAME from book.ini's `name`, else made from its title), a
// desktop entry and an AppStream file under the id APP_ID.book_NAME, the icon drawn from the
// splash at the desktop's sizes, a manual page, the changelog and a machine-readable copyright
// file: the book under book.ini's `licence` beside the program's own licences. Its version is
// book.ini's `version` (1.0 when not given), its maintainer book.ini's `maintainer`; its
// dependencies, recommendations and architecture are the copied program's, as the build worked
// them out and carried them beside it (`book-package`, with the program's copyright file, in
// packaging/ of the build tree or share/qavelund/ beside bin/ when installed).
struct BookPackage {
    QByteArray bytes;
    QString fileName; // as Debian names it: NAME_VERSION_ARCH.deb, the epoch left out
};

// `program` is the made program whole; `splash` the splash's picture (a JPEG, the larger the
// better); `copied` the path of the program copied, beside which the carried files lie. A value
// of book.ini the package cannot take is refused with a BookError naming it.
BookPackage bookPackage(const BookDir &book, const BookInfo &info, const QByteArray &program,
                        QByteArrayView splash, const QString &copied);
