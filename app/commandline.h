// SPDX-License-Identifier: MIT
#pragma once

#include <QCommandLineParser>
#include <optional>

// The program's command line, read before anything of Qt is made, so that --help and --version
// answer on a terminal without a display. A made book's help and version name the book it
// carries (its title, author and number of chapters), and the tool it was made with. Help, version and the words on a mistaken command
// line are in Arabic when the locale's language is (LC_ALL, else LC_MESSAGES, else LANG,
// starting with "ar"), in English otherwise. The program takes options only, no arguments; --export-marks takes a file.
class CommandLine {
public:
    CommandLine(int argc, char **argv);

    // Set when the command line has been answered and the program ends with this exit code:
    // 0 after the help or the version (on stdout), 2 after a mistake (one line naming it and
    // the help hint, on stderr).
    std::optional<int> answered() const { return m_answered; }
    // Whether the option of this long name was given.
    bool isSet(const char *name) const { return m_parser.isSet(QString::fromLatin1(name)); }
    // The value given to the option of this long name.
    QString value(const char *name) const { return m_parser.value(QString::fromLatin1(name)); }

private:
    QCommandLineParser m_parser;
    std::optional<int> m_answered;
};
