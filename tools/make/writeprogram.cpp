// SPDX-License-Identifier: MIT
#include "writeprogram.h"

#include "base/writeall.h"
#include "pack/bookerror.h"

#include "base/say.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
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

} // namespace

void writeProgram(const QString &out, const QList<QByteArrayView> &parts) {
    const QFileInfo target(out);
    QByteArray temporary =
        QFile::encodeName(target.path() + QStringLiteral("/.") + target.fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        cannotWrite(out, errno);
    bool whole = ::fchmod(fd, 0755) == 0;
    for (const QByteArrayView part : parts)
        whole = whole && writeAll(fd, part.data(), part.size());
    int error = whole ? 0 : errno;
    if (::close(fd) != 0 && whole) {
        whole = false;
        error = errno;
    }
    if (whole && ::rename(temporary.constData(), QFile::encodeName(out).constData()) != 0) {
        whole = false;
        error = errno;
    }
    if (!whole) {
        ::unlink(temporary.constData());
        cannotWrite(out, error);
    }
}
