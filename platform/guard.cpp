// SPDX-License-Identifier: MIT
#include "guard.h"

#include "base/error.h"
#include "messages.h"

#include <cstdio>

// Sorts what a handler throws by type, Error first, and turns it into an error box or a stderr
// line.
QString errorMessage(const std::exception &e) {
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

void guarded(const std::function<void()> &handler) noexcept {
    // Calling an empty std::function would throw std::bad_function_call, and an unset handler
    // would then open an error box.
    if (!handler)
        return;
    try {
        handler();
    } catch (const Error &e) {
        if (e.isInternal())
            std::fprintf(stderr, "qavelund: %s\n", e.what());
        else
            showErrorBox(e.message());
    } catch (const std::exception &e) {
        showErrorBox(errorMessage(e));
    } catch (...) {
        showErrorBox(QString());
    }
}
