// SPDX-License-Identifier: MIT
#include "scratch.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace support {

Scratch::Scratch(Whose whose) {
    if (whose != thisProcess)
        return;
    // Both variables are set for the whole process, so code that reads them sees these paths only
    // if it runs after this constructor.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config()));
}

QString Scratch::dir() const {
    return m_runtime.path() + QStringLiteral("/qavelund");
}

QString Scratch::path(const QString &name) const {
    return dir() + QLatin1Char('/') + name;
}

QProcessEnvironment Scratch::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
    return env;
}

// A flock lock belongs to one open of the file, so even a second open within this process is
// refused it. Blocking a name twice therefore fails at the second flock, closes that descriptor
// and keeps the first lock.
void Scratch::block(const QString &name) const {
    QDir().mkpath(dir());
    QFile::setPermissions(dir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner);
    // Without O_CLOEXEC a program started meanwhile would inherit the descriptor and keep the lock
    // after unblock() closes it here.
    const int fd = ::open(QFile::encodeName(path(name)).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        m_blocks.insert(name, fd);
    else if (fd >= 0)
        ::close(fd);
}

void Scratch::unblock(const QString &name) const {
    if (const auto fd = m_blocks.find(name); fd != m_blocks.end()) {
        ::close(fd.value());
        m_blocks.erase(fd);
    }
    // Runs even for a name that was never blocked, so a file of that name goes either way.
    QFile::remove(path(name));
}

Scratch::~Scratch() {
    // This body runs before m_runtime is destroyed, so the locks are released before the directory
    // is removed.
    for (const int fd : std::as_const(m_blocks))
        ::close(fd);
}

QString Scratch::replaceDirectory(const QList<std::pair<QString, QByteArray>> &planted) const {
    // A sibling inside the runtime directory, so the rename only changes a name and open, locked
    // files move along with their locks.
    const QString away = dir() + QStringLiteral(".away");
    if (!QDir().rename(dir(), away) || !QDir().mkdir(dir()))
        return {};
    QFile::setPermissions(dir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner);
    for (const auto &[name, bytes] : planted) {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
    }
    return away;
}

} // namespace support
