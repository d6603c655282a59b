// SPDX-License-Identifier: MIT
// Prints the program's figures, one "name value" line each.

#include "bench.h"

#include "platform/fonts.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerBookFonts();
    benchStaging();
    benchRichText();
    benchPrint();
    benchWindows();
    benchSpeech();
    return 0;
}
