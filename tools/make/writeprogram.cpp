// SPDX-License-Identifier: MIT
#include "writeprogram.h"

#include "base/writeall.h"
#include "pack/bookerror.h"

#include "base/say.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void cannotWrite(const QString &out, int error) {
    // In a sticky directory such as /tmp, another user's file at the name cannot be replaced.
    struct stat st {};
    if (error == EPERM && ::lstat(QFile::encodeName(out).constData(), &st) == 0 &&
        st.st_uid != ::getuid())
        throw BookError(say("%1: cannot be written: another user's file is in the way",
                            "%1: تتعذر كتابته: في مكانه ملف لمستخدم آخر")
                            .arg(out));
    throw BookError(say("%1: cannot be written: %2", "%1: تتعذر كتابته: %2")
                        .arg(out, QString::fromLocal8Bit(std::strerror(error))));
}

// The signals that end the maker from outside. While the new file is being written, each of
// them removes it first, then ends the maker as it would have.
constexpr int endingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler reads only these: the name is written before `pending` is set, with the signals
// blocked.
char pendingName[PATH_MAX];
volatile std::sig_atomic_t pending = 0;

extern "C" void removePendingAndEnd(int signal) {
    if (pending)
        ::unlink(pendingName);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal); // delivered, with its default action, once the handler returns
}

sigset_t endingSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : endingSignals)
        sigaddset(&set, signal);
    return set;
}

// The new file beside the output, made from its name template: removed by the ending signals
// for as long as it is pending, and by `settle` (renamed over the output, or removed).
class PendingFile {
public:
    explicit PendingFile(const QByteArray &nameTemplate) {
        if (nameTemplate.size() >= qsizetype(sizeof pendingName)) {
            errno = ENAMETOOLONG;
            return;
        }
        const sigset_t set = endingSet();
        sigset_t before;
        ::sigprocmask(SIG_BLOCK, &set, &before);
        std::memcpy(pendingName, nameTemplate.constData(), size_t(nameTemplate.size()) + 1);
        fd = ::mkostemp(pendingName, O_CLOEXEC);
        const int error = errno;
        if (fd >= 0) {
            pending = 1;
            struct sigaction action {};
            action.sa_handler = removePendingAndEnd;
            sigemptyset(&action.sa_mask);
            for (size_t i = 0; i < std::size(endingSignals); ++i) {
                ::sigaction(endingSignals[i], nullptr, &kept[i]);
                if (kept[i].sa_handler != SIG_IGN) // a signal the maker was started deaf to stays so
                    ::sigaction(endingSignals[i], &action, nullptr);
            }
        }
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        errno = error;
    }
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;
    ~PendingFile() { settle(nullptr); }

    // Renames the file to `target`, or removes it when `target` is null; returns the rename's
    // success, errno telling why not.
    bool settle(const char *target) {
        if (fd < 0)
            return false;
        const sigset_t set = endingSet();
        sigset_t before;
        ::sigprocmask(SIG_BLOCK, &set, &before);
        const bool renamed = target && ::rename(pendingName, target) == 0;
        const int error = errno;
        if (!renamed)
            ::unlink(pendingName);
        pending = 0;
        for (size_t i = 0; i < std::size(endingSignals); ++i)
            ::sigaction(endingSignals[i], &kept[i], nullptr);
        fd = -1;
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        errno = error;
        return renamed;
    }

    int fd = -1; // closed by its user
private:
    struct sigaction kept[std::size(endingSignals)] {};
};

} // namespace

void writeProgram(const QString &out, const QList<QByteArrayView> &parts, mode_t mode) {
    const QFileInfo target(out);
    PendingFile file(
        QFile::encodeName(target.path() + QStringLiteral("/.") + target.fileName()) + ".XXXXXX");
    const int fd = file.fd;
    if (fd < 0)
        cannotWrite(out, errno);
    bool whole = ::fchmod(fd, mode) == 0;
    for (const QByteArrayView part : parts)
        whole = whole && writeAll(fd, part.data(), part.size());
    int error = whole ? 0 : errno;
    if (::close(fd) != 0 && whole) {
        whole = false;
        error = errno;
    }
    if (whole && !file.settle(QFile::encodeName(out).constData())) {
        whole = false;
        error = errno;
    }
    if (!whole) {
        file.settle(nullptr);
        cannotWrite(out, error);
    }
}
