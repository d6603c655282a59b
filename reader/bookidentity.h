// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

struct FilePackage;

// Which book the program carries, as the reader's store knows it. A made book is known by the
// title and author it carries: two books of other names never meet, and a book made again (a
// new edition: same names, other bytes) finds its store as it left it. The edition is the
// appended package's checksum. The built-in book, and a made book that carries no names (made
// by an older qavelund-make), are known by what they are: the one built in, or that edition.
struct BookIdentity {
    bool builtIn = true;
    QString title;
    QString author;
    QString edition; // eight hex digits; empty for the built-in book

    // The program's title for the book: a made book's own title, else "Qavelund". It captions
    // every window and box and begins every name a screen reader hears.
    QString applicationTitle() const;
    // The name of the book's store, unique to the identity: "qavelund" for the built-in
    // book, else hex digits of a digest of the title and author (or of the edition alone).
    QString storeName() const;
};

BookIdentity identityOf(const FilePackage &package);

// The identity of the book the running program carries.
BookIdentity ownBookIdentity();
