// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <exception>

// The one error type of the program. It carries the message as the original program words it
// ("Cannot create file %s", "Resource %s not found", ...); the handler guard shows it in the
// error box.
class Error : public std::exception {
public:
    explicit Error(QString message);

    // A misuse of the window layer by the program itself ("Cannot make a visible window
    // modal"): it abandons the handler like any error, but its message is for developers and
    // goes to stderr, never to the user.
    static Error internal(QString message);

    const QString &message() const noexcept { return m_message; }
    bool isInternal() const noexcept { return m_internal; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
    bool m_internal = false;
};
