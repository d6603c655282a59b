// SPDX-License-Identifier: MIT
// Read aloud in the reader, with the benchmark's own speech service (scripts/speech.sh), its
// sound taken at the pace it is heard: from F5 to the voice's first sign of speaking, in fresh
// processes (the voice is looked for as the reader shows) with F5 pressed as the reader shows
// and after a reader's pause, then once the voice is found; and the processor time the program
// uses while it reads.

#include "bench.h"
#include "searchrun.h"

#include "platform/listbox.h"
#include "richtext/control/richedit.h"
#include "support/processes.h"
#include "windows/book.h"
#include "windows/readaloud.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr int runs = 21;
constexpr int freshRuns = 7;
// How long a reader looks at the opened reader before pressing F5.
constexpr int readersPauseMs = 3000;
constexpr int speakingMs = 10000;
// Between two F5s once the voice is found: the service done cancelling the one before.
constexpr int settleMs = 300;

void waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The reader on show with chapter 1 open, the caret at its start and the focus in its text.
void showReader() {
    bookf->Show();
    bookf->ListBox1->SelectRow(0);
    bookf->RichEdit1->setFocus();
}

// F5 pressed in the text view, and the time until the voice began, in milliseconds; -1 when it
// did not within thirty seconds. Reading goes on when `keepReading`.
double f5ToFirstWord(bool keepReading = false) {
    bool spoken = false;
    const QMetaObject::Connection c =
        QObject::connect(bookf->readAloud, &ReadAloud::spoken, [&] { spoken = true; });
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(bookf->RichEdit1, &press);
    QApplication::sendEvent(bookf->RichEdit1, &release);
    while (!spoken && clock.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    QObject::disconnect(c);
    if (!keepReading)
        bookf->readAloud->stop();
    return spoken ? ms : -1;
}

// The median of fresh processes of this benchmark, each pressing F5 `pauseMs` after the reader
// first shows; -1 when one of them heard nothing.
double freshFirstWordMs(int pauseMs) {
    std::vector<double> times;
    for (int i = 0; i < freshRuns; ++i) {
        QProcess fresh;
        fresh.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--speech-first-word"), QString::number(pauseMs)});
        if (!fresh.waitForFinished(120000))
            return -1;
        bool ok = false;
        const double ms = fresh.readAllStandardOutput().trimmed().toDouble(&ok);
        if (!ok || ms < 0)
            return -1;
        times.push_back(ms);
    }
    return median(times);
}

// The processor time of the program's whole process tree while the voice reads, in percent of
// one core; -1 when the reading ended before the time was up.
double speakingCpuPercent() {
    if (f5ToFirstWord(true) < 0)
        return -1;
    const qint64 self = QCoreApplication::applicationPid();
    const double before = support::treeCpuSeconds(self);
    QElapsedTimer clock;
    clock.start();
    waitMs(speakingMs);
    const double used = support::treeCpuSeconds(self) - before;
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const bool reading = bookf->readAloud->reading();
    bookf->readAloud->stop();
    return reading ? 100 * used / seconds : -1;
}

} // namespace

void speechFirstWordInFreshProcess(int pauseMs) {
    const ProgramWindows program;
    showReader();
    waitMs(pauseMs);
    std::printf("%.3f\n", f5ToFirstWord());
}

void benchSpeech() {
    QTemporaryDir service(QStringLiteral("/tmp/qavelund-speech-XXXXXX"));
    QProcess::execute(QStringLiteral(SPEECH_SCRIPT), {"start", service.path(), "realtime"});
    qputenv("SPEECHD_ADDRESS", ("unix_socket:" + service.path() + "/speechd.sock").toUtf8());
    const double atOnce = freshFirstWordMs(0);
    if (atOnce < 0) {
        std::fputs("speech: no speech service with an Arabic voice; no figures\n", stderr);
    } else {
        report("speech.first_word_at_once_ms", atOnce);
        report("speech.first_word_cold_ms", freshFirstWordMs(readersPauseMs));
        const ProgramWindows program;
        showReader();
        f5ToFirstWord();
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            waitMs(settleMs);
            times.push_back(f5ToFirstWord());
        }
        report("speech.first_word_ms", median(times));
        const double cpu = speakingCpuPercent();
        if (cpu < 0)
            std::fputs("speech: the reading ended before the processor time was taken\n", stderr);
        else
            report("speech.speaking_cpu_percent", cpu);
        bookf->hide();
    }
    QProcess::execute(QStringLiteral(SPEECH_SCRIPT), {"stop", service.path()});
}
