// SPDX-License-Identifier: MIT
// The windows at the scale the desktop asks for, on a real X display under a window manager, as
// scales/run.sh starts it: the program's own scale as start-up fits it to the screen, every
// window whole inside the screen, the picture shown at the screen's own pixels (the one drawn at
// twice the size, not the small one enlarged), and every hot-spot taking the pointer exactly
// over the button drawn under it.
//
// The display's size and the ratio the program must run at come from the environment:
// QAVELUND_SCREEN (e.g. "1920x1080") and QAVELUND_RATIO (e.g. "1.75"); each window's grab is
// written to the directory QAVELUND_SCREENSHOTS, to look at.

#include "content/package.h"
#include "gui/gui.h"
#include "platform/fonts.h"
#include "platform/hotspot.h"
#include "platform/scalefit.h"
#include "support/player.h"
#include "windows/book.h"
#include "windows/html.h"
#include "windows/main.h"
#include "windows/search.h"
#include "windows/splash.h"
#include "windows/windowset.h"

#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <optional>

Q_DECLARE_METATYPE(const layout::Window *)

namespace {

SkinnedForm *formOf(const layout::Window *w) {
    for (SkinnedForm *f : {static_cast<SkinnedForm *>(splashf), static_cast<SkinnedForm *>(mainf),
                           static_cast<SkinnedForm *>(bookf), static_cast<SkinnedForm *>(searchf),
                           static_cast<SkinnedForm *>(htmlf)}) {
        if (f->objectName() == QLatin1String(w->object))
            return f;
    }
    return nullptr;
}

QString xdotool(const QStringList &args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(10000);
    return QString::fromLatin1(p.readAllStandardOutput());
}

// Where the display itself puts a window, in the screen's pixels.
QRect nativeGeometry(QWidget *w) {
    const QString shell = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                                   QString::number(w->winId())});
    QMap<QString, int> values;
    for (const QString &line : shell.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        values[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1).toInt();
    return {values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
            values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT"))};
}

void pointerTo(QPoint native) {
    player::moveToPixel(native);
}

QImage picture(const layout::Window *w, bool twice) {
    const QString name = QString::fromLatin1(w->picture);
    return QImage::fromData(
               lookupBlob(QStringLiteral("jpg"), twice ? blob::picture2xName(name) : name), "jpeg")
        .convertToFormat(QImage::Format_RGB32);
}

// A picture brought to `size` pixels as a smooth scaling does it.
QImage at(const QImage &image, QSize size) {
    return image.size() == size
               ? image
               : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QRect scaled(const QRect &r, qreal ratio) {
    return QRect(QPoint(qRound(r.left() * ratio), qRound(r.top() * ratio)),
                 QPoint(qRound((r.right() + 1) * ratio) - 1, qRound((r.bottom() + 1) * ratio) - 1));
}

// The mean difference of colour per channel between the grab and the picture expected, over
// the picture but for the working controls lying on it.
double difference(const QImage &grab, const QImage &expected, const QList<QRect> &controls) {
    qint64 sum = 0, count = 0;
    for (int y = 0; y < expected.height() && y < grab.height(); ++y) {
        for (int x = 0; x < expected.width() && x < grab.width(); ++x) {
            const QPoint pt(x, y);
            if (std::any_of(controls.begin(), controls.end(),
                            [&pt](const QRect &c) { return c.contains(pt); }))
                continue;
            const QRgb a = grab.pixel(pt), b = expected.pixel(pt);
            sum +=
                qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
            count += 3;
        }
    }
    return count ? double(sum) / count : 255;
}

} // namespace

class TestScales : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void theProgramsScaleFitsTheScreen();
    void theProgramSaysSoOnce();
    void wholeAndSharp_data();
    void wholeAndSharp();

private:
    void show(SkinnedForm *form);

    std::optional<gui::Session> m_session;
    QSize m_screen;
    qreal m_ratio = 0;
    QString m_shots;
};

void TestScales::initTestCase() {
    const QByteArray screen = qgetenv("QAVELUND_SCREEN");
    m_screen = QSize(screen.split('x').value(0).toInt(), screen.split('x').value(1).toInt());
    m_ratio = qgetenv("QAVELUND_RATIO").toDouble();
    m_shots = qEnvironmentVariable("QAVELUND_SCREENSHOTS");
    QVERIFY2(!m_screen.isEmpty() && m_ratio > 0 && !m_shots.isEmpty(),
             "QAVELUND_SCREEN, QAVELUND_RATIO and QAVELUND_SCREENSHOTS are needed");
    QVERIFY(QDir().mkpath(m_shots));
    m_session.emplace();
    createWindows(m_session->app);
}

void TestScales::cleanupTestCase() {
    m_session.reset();
}

void TestScales::cleanup() {
    // The splash's showing starts its delay, which would open the menu modally.
    splashf->Timer1.setEnabled(false);
    for (const layout::Window *w : layout::windowsByPicture)
        formOf(w)->hide();
    QTest::qWait(100);
}

void TestScales::show(SkinnedForm *form) {
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // The window manager may place it a moment after the map.
    QTRY_VERIFY_WITH_TIMEOUT(
        nativeGeometry(form).size() == (QSizeF(form->size()) * m_ratio).toSize(), 5000);
    QTest::qWait(300);
}

// The scale start-up gave the program: the desktop's own where the 800 x 600 windows fit, else
// the largest quarter step that does.
void TestScales::theProgramsScaleFitsTheScreen() {
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), m_ratio);
    QVERIFY(layout::book.shownSize.width() * m_ratio <= m_screen.width());
    QVERIFY(layout::book.shownSize.height() * m_ratio <= m_screen.height());
}

// The real program, started at the desktop's scale: where it lowers its own, it says so in one
// line on stderr, naming the scale it runs at; otherwise it says nothing of it.
void TestScales::theProgramSaysSoOnce() {
    QTemporaryDir runtime;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QAVELUND_PROGRAM), {});
    QVERIFY(program.waitForStarted(10000));
    const QStringList search = {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--pid"), QString::number(program.processId())};
    QTRY_VERIFY_WITH_TIMEOUT(!xdotool(search).trimmed().isEmpty(), 20000);
    program.terminate();
    QVERIFY(program.waitForFinished(20000));
    const QString said = QString::fromUtf8(program.readAllStandardError());
    const qreal desktop = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    const int lines = int(said.count(QStringLiteral("the program runs at a scale of")));
    QCOMPARE(lines, m_ratio < desktop ? 1 : 0);
    if (lines)
        QVERIFY2(
            said.contains(QStringLiteral("Qavelund: at the desktop's scale of %1 the 800 x 600 "
                                         "windows would not fit")
                              .arg(desktop)) &&
                said.contains(QStringLiteral("runs at a scale of %1\n").arg(m_ratio)),
            qPrintable(said));
}

void TestScales::wholeAndSharp_data() {
    QTest::addColumn<const layout::Window *>("layout");
    for (const layout::Window *w : layout::windowsByPicture)
        QTest::newRow(w->object) << w;
}

void TestScales::wholeAndSharp() {
    QFETCH(const layout::Window *, layout);
    SkinnedForm *form = formOf(layout);
    show(form);
    if (QTest::currentTestFailed())
        return;

    // Whole inside the screen, in the display's own pixels.
    const QRect native = nativeGeometry(form);
    QVERIFY2(QRect(QPoint(0, 0), m_screen).contains(native),
             qPrintable(QStringLiteral("%1,%2 %3 x %4")
                            .arg(native.x())
                            .arg(native.y())
                            .arg(native.width())
                            .arg(native.height())));

    // The picture at the screen's pixels: at a ratio above 1 the one drawn at twice the size,
    // brought to the ratio; the small one enlarged would differ more.
    const QImage grab =
        QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(native).convertToFormat(
            QImage::Format_RGB32);
    QVERIFY(grab.save(m_shots + QStringLiteral("/%1.png").arg(layout->object)));
    QList<QRect> controls;
    for (const layout::Control &c : layout->controls) {
        if (c.visible)
            controls << scaled(c.rect, m_ratio).adjusted(-2, -2, 2, 2);
    }
    const QSize pictureSize = (QSizeF(layout->pictureSize) * m_ratio).toSize();
    const double sharp = difference(grab, at(picture(layout, m_ratio > 1), pictureSize), controls);
    QVERIFY2(sharp < 1, qPrintable(QStringLiteral("the grab differs by %1").arg(sharp)));
    if (m_ratio > 1) {
        const double soft = difference(grab, at(picture(layout, false), pictureSize), controls);
        QVERIFY2(soft > sharp * 2,
                 qPrintable(QStringLiteral("sharp %1, enlarged %2").arg(sharp).arg(soft)));
    }

    // Each visible hot-spot takes the pointer inside the button drawn under it and not outside:
    // the pointer, moved by the display, is a hand over it and it is the widget there. Those
    // a window offers only at times (the reader's hit walk) are shown for it.
    for (const layout::HotSpot &spot : layout->hotSpots) {
        if (!spot.visible)
            continue;
        HotSpot *h = form->hotSpot(spot.name);
        if (spot.offered)
            h->show();
        const QRect drawn = scaled(spot.rect, m_ratio).translated(native.topLeft());
        const int in = qCeil(2 * m_ratio), out = qCeil(2 * m_ratio);
        const QRect inner = drawn.adjusted(in, in, -in, -in);
        for (const QPoint &pt : {drawn.center(), inner.topLeft(), inner.bottomRight(),
                                 inner.topRight(), inner.bottomLeft()}) {
            pointerTo(pt);
            QTRY_VERIFY2_WITH_TIMEOUT(QApplication::widgetAt(QCursor::pos()) == h,
                                      qPrintable(QStringLiteral("%1 at %2,%3")
                                                     .arg(QLatin1String(spot.name))
                                                     .arg(pt.x())
                                                     .arg(pt.y())),
                                      3000);
            QTRY_COMPARE_WITH_TIMEOUT(form->cursor().shape(), Qt::PointingHandCursor, 3000);
        }
        const QRect outer = drawn.adjusted(-out, -out, out, out);
        for (const QPoint &pt :
             {QPoint(outer.left(), drawn.center().y()), QPoint(outer.right(), drawn.center().y()),
              QPoint(drawn.center().x(), outer.top()),
              QPoint(drawn.center().x(), outer.bottom())}) {
            pointerTo(pt);
            QTest::qWait(50);
            QVERIFY2(QApplication::widgetAt(QCursor::pos()) != h,
                     qPrintable(QStringLiteral("%1 outside at %2,%3")
                                    .arg(QLatin1String(spot.name))
                                    .arg(pt.x())
                                    .arg(pt.y())));
        }
    }

    // And a press on the drawn close button closes the window it is on.
    if (layout != &layout::splash && layout != &layout::mainMenu) {
        const QRect close = scaled(form->hotSpot("Label1")->geometry(), m_ratio);
        pointerTo(close.translated(native.topLeft()).center());
        player::click();
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 5000);
    }
}

// The program's own start: the display opened at the scale that fits, the book's faces.
int main(int argc, char *argv[]) {
    const auto qt = openDisplayFitting(argc, argv, "Qavelund", layout::book.shownSize);
    registerBookFonts();
    TestScales test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scales.moc"
