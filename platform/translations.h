// SPDX-License-Identifier: MIT
#pragma once

// Makes Qt's own words Arabic (the message boxes' buttons among them), from the translations
// the program carries. Call once the application object exists.
void installArabicTranslations();
