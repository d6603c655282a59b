// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The names a book's Debian package goes by. The package's name is also the installed
// program's, its manual page's and its documentation folder's, so it is kept to what is safe in
// a path and valid as a Debian package name: a lowercase ASCII letter, then lowercase letters,
// digits and single hyphens between them, shortestName to longestName characters long.
inline constexpr qsizetype shortestName = 2;
inline constexpr qsizetype longestName = 40;

bool isPackageName(const QString &name);

// The package's name made from the book's title: Latin letters lowercased without their
// accents, Arabic (and Persian) letters written in Latin letter by letter (دفتر الساحل:
// dftr-alsahl), Arabic-Indic digits as ASCII, the short vowels and the tatweel left out, any
// other run of characters a hyphen. A name that comes out too short is
// "book-" and eight hex digits of the title's CRC-32; one starting with a digit is given
// "book-" before it. The result is always a package name.
QString packageNameFor(const QString &title);

// Whether `version` is a Debian version: [epoch:]upstream[-revision], the upstream version
// starting with a digit; letters, digits and . + ~ otherwise, hyphens only before a revision.
bool isDebianVersion(const QString &version);
