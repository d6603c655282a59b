#include "screen.h"

#include "bench.h"
#include "content/package.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace screen {

QPoint origin(QSize window) {
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    return {(area.width() - window.width()) / 2, (area.height() - window.height()) / 2};
}

// On a denser screen the program shows the picture drawn at twice the size, brought to the
// screen's ratio; the probe looks for its pixel at that point.
Probe probe(const layout::Window &window, QPoint at) {
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    const QString name = QString::fromLatin1(window.picture);
    QImage image = QImage::fromData(
        lookupBlob(QStringLiteral("jpg"), ratio > 1 ? blob::picture2xName(name) : name), "jpeg");
    const QSize shown = (QSizeF(window.pictureSize) * ratio).toSize();
    if (image.size() != shown)
        image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {origin(window.shownSize) + at, image.pixel((QPointF(at) * ratio).toPoint())};
}

bool showing(const Probe &p) {
    const QImage grab =
        QGuiApplication::primaryScreen()->grabWindow(0, p.screen.x(), p.screen.y(), 1, 1).toImage();
    const QRgb c = grab.pixel(0, 0);
    return qAbs(qRed(c) - qRed(p.colour)) <= 2 && qAbs(qGreen(c) - qGreen(p.colour)) <= 2 &&
           qAbs(qBlue(c) - qBlue(p.colour)) <= 2;
}

double waitFor(const Probe &p, const QElapsedTimer &clock, qint64 limitMs) {
    while (clock.elapsed() < limitMs) {
        if (showing(p))
            return double(clock.nsecsElapsed()) / 1e6;
        QThread::usleep(500);
    }
    return -1;
}

QImage grab(const layout::Window &window, QRect rect) {
    const QPoint at = origin(window.shownSize) + rect.topLeft();
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), rect.width(), rect.height())
        .toImage();
}

QPoint hotSpot(const layout::Window &window, const char *name) {
    for (const layout::HotSpot &h : window.hotSpots) {
        if (qstrcmp(h.name, name) == 0)
            return origin(window.shownSize) + h.rect.center();
    }
    fail("no such hot-spot");
}

QPoint control(const layout::Window &window, const char *name) {
    for (const layout::Control &c : window.controls) {
        if (qstrcmp(c.name, name) == 0)
            return origin(window.shownSize) + c.rect.center();
    }
    fail("no such control");
}

namespace {

// The benchmark's own connection to the display, through which it plays the user's mouse and
// keys. Each request is synced, so the display has dealt the event out when the call returns; no
// helper process and no pause of its own is counted in a figure.
Display *display() {
    static Display *const d = [] {
        Display *opened = XOpenDisplay(nullptr);
        int event, error, major, minor;
        if (!opened || !XTestQueryExtension(opened, &event, &error, &major, &minor))
            fail("the display offers no XTEST");
        return opened;
    }();
    return d;
}

void button(bool down) {
    XTestFakeButtonEvent(display(), 1, down, CurrentTime);
    XSync(display(), False);
}

} // namespace

// The display counts its own pixels, which a scaled desktop has more of than the program's.
void moveTo(QPoint at) {
    const QPoint native =
        (QPointF(at) * QGuiApplication::primaryScreen()->devicePixelRatio()).toPoint();
    XTestFakeMotionEvent(display(), -1, native.x(), native.y(), CurrentTime);
    XSync(display(), False);
}

void click() {
    button(true);
    button(false);
}

void doubleClick() {
    click();
    QThread::msleep(50); // as a quick hand makes it: under openbox two at once are no double-click
    click();
}

void key(unsigned long keysym) {
    const KeyCode code = XKeysymToKeycode(display(), keysym);
    if (code == 0)
        fail("a key the keyboard does not have");
    XTestFakeKeyEvent(display(), code, True, CurrentTime);
    XTestFakeKeyEvent(display(), code, False, CurrentTime);
    XSync(display(), False);
}

void type(const char *latin) {
    for (const char *c = latin; *c; ++c)
        key(static_cast<unsigned char>(*c)); // a Latin-1 character is its own keysym
}

namespace {

void addTree(qint64 pid, std::vector<qint64> &pids) {
    pids.push_back(pid);
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks + QLatin1Char('/') + task + QStringLiteral("/children"));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &child : children.readAll().split(' ')) {
            if (!child.trimmed().isEmpty())
                addTree(child.trimmed().toLongLong(), pids);
        }
    }
}

double residentMb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0; // a zombie holds no memory
}

} // namespace

double treeResidentMb(qint64 pid) {
    std::vector<qint64> pids;
    addTree(pid, pids);
    double total = residentMb(pid);
    if (total < 0)
        return -1;
    for (size_t i = 1; i < pids.size(); ++i)
        total += qMax(0.0, residentMb(pids[i]));
    return total;
}

namespace {
QProcess *running = nullptr; // the program under measure, ended by a failure too
} // namespace

void fail(const char *what) {
    if (running)
        running->kill();
    std::fprintf(stderr, "qavelund-startup-bench: %s\n", what);
    std::exit(1);
}

Program::Program(const QString &path) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(path, {});
    running = &m_process;
}

Program::~Program() {
    running = nullptr;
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
