// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <variant>

// What the maker is asked to do.
struct Options {
    QString book;
    QString out;        // with deb, empty for the package's own name in the current folder
    QString program;    // the program copied
    qint64 largestFile; // in bytes
    bool deb = false;   // a Debian package of the made program rather than the program
};

// The maker's command line (the program's own arguments first). The help (on stdout, exit
// code 0) and a mistaken command line (one line naming the mistake and the usage, on stderr,
// exit code 2) are answered here, in Arabic under an Arabic locale, in English otherwise: the
// exit code is returned then, the options otherwise.
std::variant<Options, int> readCommandLine(const QStringList &arguments);
