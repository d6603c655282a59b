// SPDX-License-Identifier: MIT
#pragma once

// What a call raised, for the tests of failures.

#include "base/error.h"

#include <QString>
#include <functional>

// What raised() gives for a call that returned normally.
inline const QString nothingRaised = QStringLiteral("(nothing raised)");

// The message of the Error that fn raises, or nothingRaised when fn returns normally, so that
// comparing it with the expected message fails in either case. The one way the suites assert an
// error.
inline QString raised(const std::function<void()> &fn) {
    try {
        fn();
    } catch (const Error &e) {
        return e.message();
    }
    return nothingRaised;
}
