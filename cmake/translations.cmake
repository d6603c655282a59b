# SPDX-License-Identifier: MIT
# Qt's own Arabic words (the buttons of the message boxes, the print dialog's messages), from
# Debian's qt6-translations-l10n at configure time, carried inside the program like its faces.
find_file(QAVELUND_QT_ARABIC qtbase_ar.qm
          PATHS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}" /usr/share/qt6/translations
          NO_DEFAULT_PATH)
if(NOT QAVELUND_QT_ARABIC)
    message(FATAL_ERROR "Qt's Arabic translations (qtbase_ar.qm) were not found: install "
                        "qt6-translations-l10n")
endif()
