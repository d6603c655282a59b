// SPDX-License-Identifier: MIT
// Prints the program's figures, one "name value" line each; "speech" alone, only the read-aloud
// ones. "--speech-first-word MS" is the read-aloud figures' own fresh process.

#include "bench.h"

#include "platform/fonts.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerBookFonts();
    if (argc == 3 && qstrcmp(argv[1], "--speech-first-word") == 0) {
        speechFirstWordInFreshProcess(QByteArray(argv[2]).toInt());
        return 0;
    }
    // Every group, or only those named on the command line (print, staging, ...).
    const QStringList asked = app.arguments().mid(1);
    const auto run = [&asked](const char *name, void (*group)()) {
        if (asked.isEmpty() || asked.contains(QLatin1String(name)))
            group();
    };
    run("staging", benchStaging);
    run("rtf", benchRichText);
    run("print", benchPrint);
    run("windows", benchWindows);
    run("speech", benchSpeech);
    run("make", benchMake);
    run("marks", benchMarks);
    return 0;
}
