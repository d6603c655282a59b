// SPDX-License-Identifier: MIT
#include "say.h"

#include <QByteArray>

// Chooses between two wordings by the environment, read anew at each call.
bool arabicLocale() {
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        // The first non-empty variable decides alone: LC_ALL=en_US with LANG=ar_EG gives English.
        if (!value.isEmpty())
            return value.startsWith("ar");
    }
    return false;
}

QString say(const char *english, const char *arabic) {
    return QString::fromUtf8(arabicLocale() ? arabic : english);
}
