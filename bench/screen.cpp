// SPDX-License-Identifier: MIT
#include "screen.h"

#include "content/blobnames.h"
#include "content/package.h"
#include "support/screen.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <cstdlib>

namespace screen {

// On a denser screen the program shows the picture drawn at twice the size, brought to the
// screen's ratio; the probe looks for its pixel at that point.
Probe probe(const layout::Window &window, QPoint at) {
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    const QString name = QString::fromLatin1(window.picture);
    QImage image = QImage::fromData(
        lookupBlob(QStringLiteral("jpg"), ratio > 1 ? blob::picture2xName(name) : name), "jpeg");
    // The size in device pixels: a picture 400 points wide at ratio 1.5 must be 600, so a
    // double-size one of 800 is scaled down. When the sizes already agree, the pixels stay
    // untouched.
    const QSize shown = (QSizeF(window.pictureSize) * ratio).toSize();
    if (image.size() != shown)
        image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The place stays in screen points while the colour is read in device pixels: at ratio 2 the
    // point (560, 80) takes its colour from pixel (1120, 160).
    return {support::centred(window.shownSize) + at, image.pixel((QPointF(at) * ratio).toPoint())};
}

bool showing(const Probe &p) {
    const QImage grab =
        QGuiApplication::primaryScreen()->grabWindow(0, p.screen.x(), p.screen.y(), 1, 1).toImage();
    const QRgb c = grab.pixel(0, 0);
    // Two steps of slack in each channel absorb small rounding differences: 100 matches 98 to 102,
    // and one channel at 103 is enough to fail.
    return qAbs(qRed(c) - qRed(p.colour)) <= 2 && qAbs(qGreen(c) - qGreen(p.colour)) <= 2 &&
           qAbs(qBlue(c) - qBlue(p.colour)) <= 2;
}

double waitFor(const std::function<bool()> &shows, const QElapsedTimer &clock, qint64 limitMs) {
    // The limit counts from the caller's start of the clock, not from this call, so earlier waits
    // on the same clock use it up; a clock already past it gives -1 without a look.
    while (clock.elapsed() < limitMs) {
        if (shows())
            return double(clock.nsecsElapsed()) / 1e6;
        QThread::usleep(500);
    }
    return -1;
}

double waitFor(const Probe &p, const QElapsedTimer &clock, qint64 limitMs) {
    return waitFor([&p] { return showing(p); }, clock, limitMs);
}

void expect(const Probe &p, const char *failure) {
    QElapsedTimer clock;
    // A clock of its own gives the full 30 s from this call.
    clock.start();
    if (waitFor(p, clock, 30000) < 0)
        fail(failure);
}

void awaitMenu(const Probe &menu) {
    expect(menu, "the main menu did not show");
    QThread::msleep(500); // the splash hidden below the menu
}

QImage grab(const layout::Window &window, QRect rect) {
    const QPoint at = support::centred(window.shownSize) + rect.topLeft();
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), rect.width(), rect.height())
        .toImage();
}

QImage grabScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

Change waitForSettled(const std::function<QImage()> &look, const QImage &before,
                      const QElapsedTimer &clock, qint64 limitMs, int quiet) {
    Change change;
    QImage last = before;
    // Until something differs, only the limit ends the loop. With changes at 120 and 350 ms and a
    // quiet of 300, it ends near 650 and returns 120 and 350; a screen still moving at the limit
    // returns its latest change.
    while (clock.elapsed() < limitMs &&
           (change.firstMs < 0 || double(clock.nsecsElapsed()) / 1e6 - change.settledMs < quiet)) {
        QImage now = look();
        const double at = double(clock.nsecsElapsed()) / 1e6;
        if (now != last) {
            if (change.firstMs < 0)
                change.firstMs = at;
            change.settledMs = at;
            last = std::move(now);
        }
        QThread::usleep(300);
    }
    return change;
}

namespace {
QProcess *running = nullptr; // the program under measure, ended by a failure too
} // namespace

// std::exit does not unwind the stack, so the destructor of a Program on it does not run; the
// process has to be killed here.
void fail(const char *what) {
    if (running)
        running->kill();
    std::fprintf(stderr, "qavelund-startup-bench: %s\n", what);
    std::exit(1);
}

Program::Program(const QString &path, const QStringList &arguments) {
    m_process.setProcessEnvironment(m_runtime.environment());
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(path, arguments);
    running = &m_process;
}

Program::~Program() {
    running = nullptr;
    // After a successful finish() the process has already ended, and only the pause below is left.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(20000))
            m_process.kill();
    }
    // Leave the screen as it was before the next start.
    QThread::msleep(200);
}

void Program::finish() {
    if (!m_process.waitForFinished(20000))
        fail("the program did not end");
    if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0)
        fail("the program did not end with exit code 0");
}

} // namespace screen
