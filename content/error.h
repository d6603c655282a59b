#pragma once

#include <QString>
#include <exception>

// The one error type of the program. It carries the message as the platform words it
// ("Cannot create file %s", "Resource %s not found", ...); the handler guard shows it in the
// error box.
class Error : public std::exception {
public:
    explicit Error(QString message);

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
