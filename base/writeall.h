// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// Writes all size bytes to fd, going on after partial writes and after writes that a signal
// interrupted. Returns false, with errno telling why, once a write fails; the bytes written
// before the failure stay written.
bool writeAll(int fd, const char *data, qsizetype size);
