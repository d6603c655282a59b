#pragma once

// What a call raised, for the tests of failures.

#include "base/error.h"

#include <QString>
#include <functional>

// The message of the Error that fn raises, or "(nothing raised)" when fn returns normally, so
// that comparing it with the expected message fails in either case.
inline QString raised(const std::function<void()> &fn) {
    try {
        fn();
    } catch (const Error &e) {
        return e.message();
    }
    return QStringLiteral("(nothing raised)");
}
