// SPDX-License-Identifier: MIT
#include "translations.h"

#include <QCoreApplication>
#include <QTranslator>
#include <cstdio>
#include <cstring>

namespace {

// Where the program's word differs from Qt's Arabic: the boxes' one button says "موافق".
class ProgramWords : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override {
        if (std::strcmp(context, "QPlatformTheme") == 0 && std::strcmp(source, "OK") == 0)
            return QStringLiteral("موافق");
        return {};
    }
};

} // namespace

void installArabicTranslations() {
    static QTranslator qt;
    static ProgramWords program;
    if (!qt.isEmpty())
        return;
    if (!qt.load(QStringLiteral(":/translations/qtbase_ar.qm")) ||
        !QCoreApplication::installTranslator(&qt))
        std::fprintf(stderr, "Qt's Arabic translations could not be loaded\n");
    // Asked before Qt's own.
    QCoreApplication::installTranslator(&program);
}
