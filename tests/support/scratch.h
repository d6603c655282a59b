// SPDX-License-Identifier: MIT
#pragma once

// A private runtime directory for the length of a test or a benchmark, so that the program's
// scratch directory is made inside it and nowhere else.

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace support {

class Scratch {
public:
    enum Whose { thisProcess, childProcess };

    // For thisProcess, XDG_RUNTIME_DIR points at the directory from now on; for childProcess,
    // only environment() carries it, for a program started with it.
    explicit Scratch(Whose whose = thisProcess);

    QString runtime() const { return m_runtime.path(); }
    // Where the program makes its scratch directory, and a file in it.
    QString dir() const;
    QString path(const QString &name) const;
    // The system environment, with XDG_RUNTIME_DIR pointing here.
    QProcessEnvironment environment() const;

    // Makes a staged file impossible to create: a directory stands where it would go.
    void block(const QString &name) const;
    void unblock(const QString &name) const;

private:
    QTemporaryDir m_runtime;
};

} // namespace support
