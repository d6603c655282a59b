// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Whether the user reads Arabic, as the locale says: LC_ALL, else LC_MESSAGES, else LANG,
// the first that is set, starting with "ar".
bool arabicLocale();

// The words (UTF-8) in the user's language: Arabic under an Arabic locale, English otherwise.
QString say(const char *english, const char *arabic);
