// The program's start as the user sees it, read from the screen: the time from starting the
// executable until the splash picture's pixels are on the screen, and the program's resident
// memory once the main menu is up (its own process; the browser engine's helper processes are
// not counted). Beside each, the floor: the same figures for a bare Qt window showing the same
// picture. Each figure is the median of five starts. Run it on an X display, e.g. under
// xvfb-run.

#include "bench.h"

#include "content/package.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>

namespace {

// A point of a window's picture, and where it lands on the screen once the window is centred.
struct Probe {
    QPoint screen;
    QRgb colour;
};

Probe probe(const char *picture, QSize window, QPoint at) {
    const QByteArrayView blob = lookupBlob(blob::pictureKind, QString::fromLatin1(picture));
    const QImage image = QImage::fromData(blob, "jpeg");
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    const QPoint origin((area.width() - window.width()) / 2, (area.height() - window.height()) / 2);
    return {origin + at, image.pixel(at)};
}

bool showing(const Probe &p) {
    const QImage grab =
        QGuiApplication::primaryScreen()->grabWindow(0, p.screen.x(), p.screen.y(), 1, 1).toImage();
    const QRgb c = grab.pixel(0, 0);
    return qAbs(qRed(c) - qRed(p.colour)) <= 2 && qAbs(qGreen(c) - qGreen(p.colour)) <= 2 &&
           qAbs(qBlue(c) - qBlue(p.colour)) <= 2;
}

// Waits until the probe shows, for at most limitMs; returns the elapsed milliseconds or -1.
double waitFor(const Probe &p, const QElapsedTimer &clock, qint64 limitMs) {
    while (clock.elapsed() < limitMs) {
        if (showing(p))
            return double(clock.nsecsElapsed()) / 1e6;
        QThread::usleep(500);
    }
    return -1;
}

double residentMb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

void fail(const char *what) {
    std::fprintf(stderr, "qavelund-startup-bench: %s\n", what);
    std::exit(1);
}

struct Run {
    double splashMs = -1;
    double rssMb = -1;
};

// One start of a program; with menu set, also waits for the main menu, reads the memory and
// leaves through the exit hot-spot.
Run start(const QString &program, const Probe &splash, const Probe *menu) {
    QTemporaryDir runtime;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    Run run;
    run.splashMs = waitFor(splash, clock, 20000);
    if (run.splashMs < 0)
        fail("the splash did not show");
    if (menu) {
        if (waitFor(*menu, clock, 30000) < 0)
            fail("the main menu did not show");
        run.rssMb = residentMb(process.processId());
        // The menu's close hot-spot, at the top right corner of the menu.
        const QPoint exit = menu->screen - QPoint(560, 80) + QPoint(620, 17);
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(exit.x()),
                           QString::number(exit.y()), QStringLiteral("click"),
                           QStringLiteral("1")});
    } else {
        run.rssMb = residentMb(process.processId());
        process.terminate();
    }
    if (!process.waitForFinished(20000))
        process.kill();
    if (menu && (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0))
        fail("the program did not end with exit code 0");
    // Leave the screen as it was before the next start.
    QThread::msleep(200);
    return run;
}

} // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const Probe splash = probe("image1", {552, 316}, {275, 157});
    const Probe menu = probe("image2", {640, 480}, {560, 80}); // inside the first menu button
    if (showing(splash) || showing(menu))
        fail("the screen already shows the pictures");

    const int runs = 5;
    std::vector<double> splashMs, floorMs, rssMb, floorMb;
    for (int i = 0; i < runs; ++i) {
        const Run r = start(QStringLiteral(QAVELUND_PROGRAM), splash, &menu);
        splashMs.push_back(r.splashMs);
        rssMb.push_back(r.rssMb);
        const Run bare = start(QStringLiteral(BARE_WINDOW), splash, nullptr);
        floorMs.push_back(bare.splashMs);
        floorMb.push_back(bare.rssMb);
    }
    report("startup.splash_ms", median(splashMs));
    report("startup.splash_floor_ms", median(floorMs));
    report("startup.rss_mb", median(rssMb));
    report("startup.rss_floor_mb", median(floorMb));
    return 0;
}
