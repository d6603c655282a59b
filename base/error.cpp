// SPDX-License-Identifier: MIT
#include "error.h"

// Encodes m_message, not the moved-from parameter, so m_message must stay declared first.
Error::Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

Error Error::internal(QString message) {
    Error e(std::move(message));
    e.m_internal = true;
    return e;
}
