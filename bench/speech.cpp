// SPDX-License-Identifier: MIT
// Read aloud in the reader, with the benchmark's own speech service (scripts/speech.sh): from
// F5 to the voice's first sign of speaking, the first time (the engine and the voice chosen
// then) and once chosen.

#include "bench.h"
#include "searchrun.h"

#include "platform/listbox.h"
#include "richtext/control/richedit.h"
#include "windows/book.h"
#include "windows/readaloud.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int runs = 21;

// F5 pressed in the text view, and the time until the voice began, in milliseconds; -1 when it
// did not within five seconds.
double f5ToFirstWord() {
    bool spoken = false;
    const QMetaObject::Connection c =
        QObject::connect(bookf->readAloud, &ReadAloud::spoken, [&] { spoken = true; });
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(bookf->RichEdit1, &press);
    QApplication::sendEvent(bookf->RichEdit1, &release);
    while (!spoken && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    QObject::disconnect(c);
    bookf->readAloud->stop();
    return spoken ? ms : -1;
}

} // namespace

void benchSpeech() {
    QTemporaryDir service(QStringLiteral("/tmp/qavelund-speech-XXXXXX"));
    QProcess::execute(QStringLiteral(SPEECH_SCRIPT), {"start", service.path()});
    qputenv("SPEECHD_ADDRESS", ("unix_socket:" + service.path() + "/speechd.sock").toUtf8());
    {
        const ProgramWindows program;
        bookf->show();
        bookf->ListBox1->SelectRow(0);
        bookf->RichEdit1->setFocus();
        const double first = f5ToFirstWord();
        if (first < 0) {
            std::fputs("speech: no speech service with an Arabic voice; no figures\n", stderr);
        } else {
            report("speech.first_word_cold_ms", first);
            std::vector<double> times;
            for (int i = 0; i < runs; ++i)
                times.push_back(f5ToFirstWord());
            report("speech.first_word_ms", median(times));
        }
        bookf->hide();
    }
    QProcess::execute(QStringLiteral(SPEECH_SCRIPT), {"stop", service.path()});
}
