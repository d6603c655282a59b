// SPDX-License-Identifier: MIT
#include "cp1256.h"

#include "bookerror.h"

#include "base/say.h"

#include <QList>
#include <QStringEncoder>

namespace {

// Encodes text to Windows-1256 in one pass and looks for the character at fault only when that
// fails: encode1256 then hands the text to refuseFirstUnencodable, which tries it character by
// character and throws.
bool encodable(QStringView ch) {
    QStringEncoder encode("windows-1256");
    const QByteArray bytes = encode(ch);
    return !encode.hasError() && bytes.size() == 1;
}

// Finds the first character the code page lacks and reports it with its line.
[[noreturn]] void refuseFirstUnencodable(const QString &text, const QString &file) {
    int line = 1;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is tried as one character, so that U+1F600 is named whole and not as
        // two halves.
        const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView ch = QStringView(text).mid(i, width);
        if (!encodable(ch)) {
            const QString code = QString::number(ch.toUcs4().value(0), 16).toUpper();
            throw BookError(say("%1:%2: character U+%3 cannot be encoded in Windows-1256",
                                "%1:%2: الحرف U+%3 لا يُكتب بترميز Windows-1256")
                                .arg(file)
                                .arg(line)
                                .arg(code.rightJustified(4, QLatin1Char('0'))));
        }
        if (ch == u"\n")
            ++line;
        i += width;
    }
    // Reached when each character encodes alone though the whole text did not; the function must
    // not return.
    throw BookError(
        say("%1: cannot be encoded in Windows-1256", "%1: لا يُكتب بترميز Windows-1256").arg(file));
}

} // namespace

QByteArray encode1256(const QString &text, const QString &file) {
    QStringEncoder encode("windows-1256");
    QByteArray bytes = encode(text);
    if (encode.hasError())
        refuseFirstUnencodable(text, file);
    return bytes;
}
