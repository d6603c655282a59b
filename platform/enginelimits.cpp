// SPDX-License-Identifier: MIT
#include "enginelimits.h"

#include "base/error.h"

#include <sys/resource.h>

namespace {

// The least the engine starts with: its helper processes and their channels take file
// descriptors by the dozen, and its allocators reserve tens of gigabytes of address space.
constexpr rlim_t leastOpenFiles = 256;
constexpr rlim_t leastAddressSpace = rlim_t(64) << 30;

[[noreturn]] void tooLow(const QString &limit) {
    throw Error(QStringLiteral("Cannot create the browser: %1").arg(limit));
}

} // namespace

void checkEngineLimits() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
        ::getrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur < leastOpenFiles)
        tooLow(QStringLiteral("the open-files limit (ulimit -n) is %1, the browser needs %2")
                   .arg(files.rlim_cur)
                   .arg(leastOpenFiles));
    rlimit space{};
    if (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY &&
        space.rlim_cur < leastAddressSpace)
        tooLow(QStringLiteral("the address-space limit (ulimit -v) is %1 KiB, the browser needs "
                              "%2 KiB")
                   .arg(space.rlim_cur / 1024)
                   .arg(leastAddressSpace / 1024));
}
