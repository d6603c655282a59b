// The program's start as the user sees it, read from the screen: the time from starting the
// executable until the splash picture's pixels are on the screen, and the program's resident
// memory once the main menu is up (its own process; the browser engine's helper processes are
// not counted). Beside each, the floor: the same figures for a bare Qt window showing the same
// picture. Then the whole journey: from starting the executable, with the splash skipped by a
// click, through the menu's search button, a whole-book search typed and run, to the reader on
// screen with the first hit selected. Each figure is the median of five starts. Run it on an X
// display, e.g. under xvfb-run.

#include "bench.h"

#include "content/package.h"
#include "windows/layout.h"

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

void xdotool(const QStringList &args) {
    QProcess::execute(QStringLiteral("xdotool"), args);
}

// The centre of a hot-spot or control of a window centred on the screen.
QPoint centre(const layout::Window &window, const char *name) {
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    const QPoint origin((area.width() - window.shownSize.width()) / 2,
                        (area.height() - window.shownSize.height()) / 2);
    for (const layout::HotSpot &h : window.hotSpots) {
        if (qstrcmp(h.name, name) == 0)
            return origin + h.rect.center();
    }
    for (const layout::Control &c : window.controls) {
        if (qstrcmp(c.name, name) == 0)
            return origin + c.rect.center();
    }
    std::fprintf(stderr, "qavelund-startup-bench: no %s in the layout\n", name);
    std::exit(1);
}

void click(QPoint at, int count = 1) {
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
             QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count),
             QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
}

// Whether text is drawn in the first row of the search window's result list.
bool firstRowShows() {
    const layout::Control &list = layout::searchControls[1];
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    const QPoint origin((area.width() - layout::search.shownSize.width()) / 2,
                        (area.height() - layout::search.shownSize.height()) / 2);
    const QRect row(origin + list.rect.topLeft() + QPoint(20, 2),
                    QSize(list.rect.width() - 40, 12));
    const QImage grab = QGuiApplication::primaryScreen()
                            ->grabWindow(0, row.x(), row.y(), row.width(), row.height())
                            .toImage();
    for (int y = 0; y < grab.height(); ++y) {
        for (int x = 0; x < grab.width(); ++x) {
            if (qGray(grab.pixel(x, y)) < 110)
                return true;
        }
    }
    return false;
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

template <class Condition>
bool waitUntil(Condition holds, const QElapsedTimer &clock, qint64 limitMs) {
    while (clock.elapsed() < limitMs) {
        if (holds())
            return true;
        QThread::usleep(500);
    }
    return false;
}

// One journey: the milliseconds from the start to the reader showing the first hit of a search.
// The reader's picture is probed where the search window does not cover it.
double journey(const Probe &splash, const Probe &menu, const Probe &search, const Probe &reader) {
    QTemporaryDir runtime;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(QAVELUND_PROGRAM), {});
    if (waitFor(splash, clock, 20000) < 0)
        fail("the splash did not show");
    click(splash.screen);
    if (waitFor(menu, clock, 20000) < 0)
        fail("the main menu did not show");
    click(centre(layout::mainMenu, "Label5"));
    if (waitFor(search, clock, 20000) < 0)
        fail("the search window did not show");
    click(centre(layout::search, "Edit1"));
    // المطر, typed through the program's Arabic layout as a Latin keyboard types it.
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("0"),
             QStringLiteral("hgl'v")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    if (!waitUntil(firstRowShows, clock, 30000))
        fail("the search listed no hit");
    const QPoint firstRow = centre(layout::search, "ListBox1") -
                            QPoint(0, layout::searchControls[1].rect.height() / 2 - 7);
    click(firstRow, 2);
    const double ms = waitFor(reader, clock, 30000);
    if (ms < 0)
        fail("the reader did not show the hit");
    // Out the way a user leaves: the reader, the search window, the menu, the splash.
    click(centre(layout::book, "Label1"));
    QThread::msleep(300);
    click(centre(layout::search, "Label1"));
    QThread::msleep(300);
    click(centre(layout::mainMenu, "Label11"));
    QThread::msleep(300);
    click(splash.screen);
    if (!process.waitForFinished(20000))
        process.kill();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fail("the journey did not end with exit code 0");
    QThread::msleep(200);
    return ms;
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

    const Probe search = probe("image3", layout::search.shownSize, {600, 230});
    const Probe reader = probe("image4", layout::book.shownSize, {20, 20});
    std::vector<double> journeyMs;
    for (int i = 0; i < runs; ++i)
        journeyMs.push_back(journey(splash, menu, search, reader));
    report("journey.ms", median(journeyMs));
    return 0;
}
