// SPDX-License-Identifier: MIT
// The journeys a user takes through the windows, each scripted from the splash to the end of
// the program: every target of the menu opened and closed, the program minimised and restored,
// an error box answered. Built in the sanitizer build only, where LeakSanitizer looks at the
// process's end for memory that nothing holds any more (tests/lsan.supp names what Qt and the
// browser engine keep on purpose); each journey must also end with exit code 0.

#include "gui/gui.h"
#include "platform/application.h"
#include "platform/hotspot.h"
#include "platform/picture.h"
#include "windows/skin.h"
#include "windows/splash.h"
#include "windows/windowset.h"

#include <memory>

namespace {

// Plays the steps of one journey as the windows come up. A step is "window hot-spot [ms]":
// once that window is on screen and takes input, and the step's pause (300 ms unless given) has
// passed since the last step, the hot-spot is clicked ("Image1" clicks the splash picture).
// "box" answers the open message box with Enter; "restore" brings the program back from the
// task bar.
class Journey : public QObject {
public:
    explicit Journey(const QStringList &steps) : m_steps(steps) {}

    void start() {
        m_since.start();
        m_clock.start();
        poll();
    }

    int done() const { return m_next; }
    bool timedOut() const { return m_timedOut; }

private:
    static QWidget *shown(const QString &name) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            const bool named = name == QLatin1String("box") ? bool(qobject_cast<QMessageBox *>(w))
                                                            : w->objectName() == name;
            if (named && w->isVisible() && w->isEnabled() && !w->isMinimized())
                return w;
        }
        return nullptr;
    }

    // Each look schedules the next one first: a single-shot timer of its own fires inside the
    // nested loop the step's click may start, where a repeating one would wait for it to end.
    void poll() {
        QTimer::singleShot(50, this, &Journey::poll);
        if (m_clock.hasExpired(60000)) {
            m_timedOut = true;
            Application::instance().terminate();
            return;
        }
        if (m_next >= m_steps.size())
            return;
        const QStringList step = m_steps[m_next].split(' ');
        if (!m_since.hasExpired(step.value(2, QStringLiteral("300")).toInt()))
            return;
        if (step[0] == QLatin1String("restore")) {
            if (splashf->isMinimized())
                advance([] { splashf->showNormal(); });
            return;
        }
        QWidget *w = shown(step[0]);
        if (!w)
            return;
        if (step[0] == QLatin1String("box")) {
            advance([w] { QTest::keyClick(w->windowHandle(), Qt::Key_Return); });
            return;
        }
        auto *form = static_cast<SkinnedForm *>(w);
        const QPoint at =
            step.value(1) == QLatin1String("Image1")
                ? form->Image1->geometry().center()
                : form->hotSpot(step.value(1).toLatin1().constData())->geometry().center();
        advance([form, at] { gui::click(form, at); });
    }

    // Moves on before acting: the action may run a window's nested loop.
    void advance(const std::function<void()> &action) {
        ++m_next;
        m_since.start();
        action();
    }

    const QStringList m_steps;
    qsizetype m_next = 0;
    bool m_timedOut = false;
    QElapsedTimer m_since;
    QElapsedTimer m_clock;
};

} // namespace

class TestJourneys : public QObject {
    Q_OBJECT
private slots:
    void journey_data();
    void journey();
};

void TestJourneys::journey_data() {
    QTest::addColumn<QStringList>("blocked"); // staged files that cannot be made
    QTest::addColumn<QStringList>("steps");
    const QStringList skip{"splashf Image1"}, leave{"mainf Label9", "splashf Image1"};
    QTest::newRow("the timed path") << QStringList{} << QStringList{"mainf Label11 500"};
    QTest::newRow("every target of the menu")
        << QStringList{}
        << skip +
               QStringList{"mainf Label4", "bookf Label1",      "mainf Label5", "searchf Label1",
                           "mainf Label6", "htmlf Label1 1500", "mainf Label7", "htmlf Label3 1500",
                           "mainf Label8", "htmlf Label1 1500"} +
               leave;
    QTest::newRow("minimised and restored")
        << QStringList{}
        << skip + QStringList{"mainf Label4", "bookf Label2",  "restore",
                              "bookf Label1", "mainf Label10", "restore"} +
               leave;
    QTest::newRow("error boxes") << QStringList{"1.txt", "2.htm"}
                                 << QStringList{"box"} + skip +
                                        QStringList{"mainf Label7", "box", "mainf Label4",
                                                    "bookf Label1"} +
                                        leave;
}

void TestJourneys::journey() {
    QFETCH(QStringList, blocked);
    QFETCH(QStringList, steps);
    support::Scratch scratch;
    for (const QString &name : blocked)
        scratch.block(name);
    Journey journey(steps);
    int code;
    {
        gui::Program app;
        code = app.exec([&journey](Application &app) {
            journey.start(); // first: a box may open while the windows are being made
            createWindows(app);
        });
    }
    QVERIFY2(!journey.timedOut(), qPrintable(QStringLiteral("stuck before step %1: %2")
                                                 .arg(journey.done() + 1)
                                                 .arg(steps.value(journey.done()))));
    QCOMPARE(journey.done(), steps.size());
    QCOMPARE(code, 0);
}

QTEST_MAIN(TestJourneys)
#include "tst_journeys.moc"
