// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <stdexcept>

// A fault in the book's sources: the message names the file and the fault.
struct BookError : std::runtime_error {
    explicit BookError(const QString &message) : std::runtime_error(message.toStdString()) {}
};
