// SPDX-License-Identifier: MIT
#include "writeall.h"

#include <cerrno>
#include <unistd.h>

bool writeAll(int fd, const char *data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0) { // nothing taken and no reason given: the device is not taking more
            errno = EIO;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}
