// SPDX-License-Identifier: MIT
// A fault planted in a process by LD_PRELOAD: the first write into a file whose name starts
// with a dot (the maker's new file beside its output) creates the file named by
// QAVELUND_STALL_MARK and then waits for a signal for ever, so a test can signal the process in
// the middle of that write.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

static bool intoDotFile(int fd) {
    char link[64], name[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = readlink(link, name, sizeof name - 1);
    if (size <= 0)
        return false;
    name[size] = '\0';
    const char *base = std::strrchr(name, '/');
    return base && base[1] == '.';
}

extern "C" ssize_t write(int fd, const void *data, size_t size) {
    using Write = ssize_t (*)(int, const void *, size_t);
    static const auto next = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    const char *mark = std::getenv("QAVELUND_STALL_MARK");
    if (mark && intoDotFile(fd)) {
        close(open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        for (;;)
            pause();
    }
    return next(fd, data, size);
}
