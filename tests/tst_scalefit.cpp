// SPDX-License-Identifier: MIT
// Windows that fit the screen: the scale the program runs at, from the desktop's scale and the
// room on the screen (kept where the largest window fits, else lowered to the largest quarter
// step that fits, never below 1), and the place of a window's first showing (centred on the
// screen, then moved into the part that panels leave free).

#include "platform/form.h"
#include "platform/scalefit.h"

#include <QtTest>

class TestScaleFit : public QObject {
    Q_OBJECT
private slots:
    void fittingScale_data();
    void fittingScale();
    void firstPlace_data();
    void firstPlace();
};

void TestScaleFit::fittingScale_data() {
    QTest::addColumn<qreal>("current");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<qreal>("expected");
    QTest::newRow("2 on 2560 x 1440 fits") << 2.0 << QSize(2560, 1440) << 2.0;
    QTest::newRow("2 on exactly 1600 x 1200 fits") << 2.0 << QSize(1600, 1200) << 2.0;
    QTest::newRow("2 on 1920 x 1080") << 2.0 << QSize(1920, 1080) << 1.75;
    QTest::newRow("2 on 1920 x 1040 under a panel") << 2.0 << QSize(1920, 1040) << 1.5;
    QTest::newRow("2 on 1280 x 1024, too narrow") << 2.0 << QSize(1280, 1024) << 1.5;
    QTest::newRow("1.5 on 1280 x 1024 fits") << 1.5 << QSize(1280, 1024) << 1.5;
    QTest::newRow("1.8 on 1920 x 1080 fits exactly") << 1.8 << QSize(1920, 1080) << 1.8;
    QTest::newRow("1.9 on 1920 x 1080") << 1.9 << QSize(1920, 1080) << 1.75;
    QTest::newRow("3 on 2560 x 1440") << 3.0 << QSize(2560, 1440) << 2.25;
    QTest::newRow("1.25 on 1366 x 740, never below 1") << 1.25 << QSize(1366, 740) << 1.0;
    QTest::newRow("2 on 640 x 480, never below 1") << 2.0 << QSize(640, 480) << 1.0;
    QTest::newRow("1 on 640 x 480 stays") << 1.0 << QSize(640, 480) << 1.0;
    QTest::newRow("0.75 is never raised") << 0.75 << QSize(1920, 1080) << 0.75;
}

void TestScaleFit::fittingScale() {
    QFETCH(qreal, current);
    QFETCH(QSize, available);
    QFETCH(qreal, expected);
    QCOMPARE(::fittingScale(current, available, QSize(800, 600)), expected);
}

void TestScaleFit::firstPlace_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("expected");
    const QRect screen(0, 0, 1280, 1024);
    QTest::newRow("centred, nothing in the way")
        << screen << screen << QSize(800, 600) << QPoint(240, 212);
    QTest::newRow("centred on a second screen")
        << QRect(1280, 0, 1920, 1080) << QRect(1280, 0, 1920, 1080) << QSize(800, 600)
        << QPoint(1840, 240);
    QTest::newRow("clear of a panel")
        << screen << QRect(0, 28, 1280, 996) << QSize(800, 600) << QPoint(240, 212);
    QTest::newRow("pushed below a tall top panel")
        << screen << QRect(0, 300, 1280, 724) << QSize(800, 600) << QPoint(240, 300);
    QTest::newRow("pushed above a tall bottom panel")
        << screen << QRect(0, 0, 1280, 700) << QSize(800, 600) << QPoint(240, 100);
    QTest::newRow("pushed right of a dock on the left")
        << screen << QRect(400, 0, 880, 1024) << QSize(800, 600) << QPoint(400, 212);
    QTest::newRow("larger than the free part: its top left corner")
        << screen << QRect(0, 500, 1280, 524) << QSize(800, 600) << QPoint(240, 500);
    QTest::newRow("larger than the screen: its edge")
        << QRect(0, 0, 640, 480) << QRect(0, 0, 640, 480) << QSize(800, 600) << QPoint(0, 0);
}

// The place of a first showing.
void TestScaleFit::firstPlace() {
    QFETCH(QRect, screen);
    QFETCH(QRect, available);
    QFETCH(QSize, size);
    QFETCH(QPoint, expected);
    QCOMPARE(::firstPlace(screen, available, size), expected);
}

QTEST_GUILESS_MAIN(TestScaleFit)
#include "tst_scalefit.moc"
