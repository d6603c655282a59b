// SPDX-License-Identifier: MIT
#pragma once

// A private runtime directory for the length of a test or a benchmark, so that the program's
// scratch directory is made inside it and nowhere else; and a configuration directory inside it,
// where the reader keeps its place instead of in the user's own.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <utility>

namespace support {

class Scratch {
public:
    enum Whose { thisProcess, childProcess };

    // For thisProcess, XDG_RUNTIME_DIR and XDG_CONFIG_HOME point here from now on; for
    // childProcess, only environment() carries them, for a program started with it.
    explicit Scratch(Whose whose = thisProcess);
    ~Scratch();
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;

    QString runtime() const { return m_runtime.path(); }
    QString config() const { return m_runtime.path() + QStringLiteral("/config"); }
    // Where the program makes its scratch directory, and a file in it.
    QString dir() const;
    QString path(const QString &name) const;
    // The system environment, with XDG_RUNTIME_DIR and XDG_CONFIG_HOME pointing here.
    QProcessEnvironment environment() const;

    // Makes a staged file impossible to create: a file of that name, held locked (as another
    // program holding it without sharing does) until unblocked or until the scratch goes.
    void block(const QString &name) const;
    void unblock(const QString &name) const;

    // Renames the scratch directory away and puts a directory of the same name in its place,
    // holding the files planted, as another user could where the runtime directory lies in a
    // directory open to them. Returns where the directory went.
    QString replaceDirectory(const QList<std::pair<QString, QByteArray>> &planted) const;

private:
    QTemporaryDir m_runtime;
    mutable QHash<QString, int> m_blocks; // the files held locked, by name
};

} // namespace support
