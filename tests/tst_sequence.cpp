// SPDX-License-Identifier: MIT
// The run from the first picture to the end, over the real windows and timers: the splash
// phase, the menu phase and the exit phase on the timed and on the clicked path, every way of
// leaving the menu, and every way of ending.
//
// Each row drives one run: its actions are tied to the windows' showing and hiding ("main+ 500
// Label9": 500 ms after the menu shows, click its exit hot-spot); the run's record of showings and
// hidings is compared with the row's events, the times between them with its timings, and the
// state of the flag and the three timers just after an event with its states.

#include "gui/gui.h"
#include "platform/application.h"
#include "platform/hotspot.h"
#include "platform/picture.h"
#include "windows/main.h"
#include "windows/splash.h"
#include "windows/windowset.h"

#include <optional>

namespace {

class Run : public QObject {
public:
    explicit Run(const QStringList &actions) {
        for (const QString &a : actions) {
            const QStringList parts = a.split(' ');
            m_actions.push_back({parts[0], parts[1].toInt(), parts[2]});
        }
    }

    QStringList events;            // "splash+", "main-", … in order
    QMap<QString, qint64> times;   // "splash+#2" → ms from the start
    QMap<QString, QString> states; // "main+" → "C0 S1 E0 H1"
    QStringList destroyed;
    bool watchdog = false;

    void watch() {
        splashf->installEventFilter(this);
        mainf->installEventFilter(this);
        for (QObject *w : QApplication::topLevelWidgets()) {
            if (!w->objectName().isEmpty())
                connect(w, &QObject::destroyed,
                        [this, name = w->objectName()] { destroyed << name; });
        }
        QTimer::singleShot(20000, this, [this] {
            watchdog = true;
            Application::instance().terminate();
        });
        m_clock.start();
    }

    void ended() { times[QStringLiteral("end")] = m_clock.elapsed(); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        // A window being destroyed is a Form no more: its last hiding is not the program's.
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) &&
            !event->spontaneous() && qobject_cast<Form *>(object))
            record((object == splashf ? QStringLiteral("splash") : QStringLiteral("main")) +
                   (event->type() == QEvent::Show ? '+' : '-'));
        return false;
    }

private:
    struct Action {
        QString after;
        int delay;
        QString what;
    };

    void record(const QString &event) {
        const int n = int(events.count(event)) + 1;
        const QString key = n == 1 ? event : event + QStringLiteral("#%1").arg(n);
        events << event;
        times[key] = m_clock.elapsed();
        // The state once the handler that showed or hid the window has returned.
        QTimer::singleShot(0, this, [this, key] {
            if (splashf && mainf)
                states[key] = QStringLiteral("C%1 S%2 E%3 H%4")
                                  .arg(int(splashf->Closing))
                                  .arg(int(splashf->Timer1.enabled()))
                                  .arg(int(splashf->Timer2.enabled()))
                                  .arg(int(mainf->Timer1.enabled()));
        });
        for (const Action &a : m_actions) {
            if (a.after == key)
                QTimer::singleShot(a.delay, this, [what = a.what] { act(what); });
        }
    }

    static void act(const QString &what) {
        if (what == QLatin1String("click-splash"))
            gui::click(splashf, splashf->Image1->geometry().center());
        else if (what == QLatin1String("close"))
            static_cast<QWidget *>(mainf)->close();
        else if (what == QLatin1String("close-splash"))
            static_cast<QWidget *>(splashf)->close();
        else
            gui::click(mainf, mainf->hotSpot(what.toLatin1().constData())->geometry().center());
    }

    QList<Action> m_actions;
    QElapsedTimer m_clock;
};

} // namespace

class TestSequence : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sequence_data();
    void sequence();
    void aSplashPictureThatCannotBeStaged_data();
    void aSplashPictureThatCannotBeStaged();
    void theWindowsAtStartAndEnd();

private:
    void run(Run &r);

    std::optional<gui::Session> m_session;
};

void TestSequence::init() {
    m_session.emplace();
}

void TestSequence::cleanup() {
    m_session.reset();
}

void TestSequence::run(Run &r) {
    const int code = m_session->app.exec([&](Application &app) {
        createWindows(app);
        r.watch();
    });
    r.ended();
    QCOMPARE(code, 0);
    QVERIFY2(!r.watchdog, "the run did not end by itself");
}

void TestSequence::sequence_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("events");
    QTest::addColumn<QStringList>("timings"); // "from to least most", in ms
    QTest::addColumn<QStringList>("states");  // "event C… S… E… H…"

    const QString timedEvents = "splash+ main+ splash- splash+ main-";
    const QStringList timedTimings{"splash+ main+ 2950 3600", "main+ splash- 50 450",
                                   "splash+ splash- 3050 3900", "main- end 1450 2000"};
    const QStringList timedStates{"splash+ C0 S1 E0 H0", "main+ C0 S1 E0 H1", "splash- C0 S0 E0 H0",
                                  "main- C1 S1 E1 H0"};
    for (const char *exit : {"Label9", "Label11", "close"})
        QTest::addRow("timed path, left by %s", exit)
            << QStringList{QStringLiteral("main+ 500 ") + exit} << timedEvents << timedTimings
            << timedStates;

    const QStringList clickedStates{"main+ C0 S0 E0 H0", "main- C1 S0 E1 H0"};
    QTest::newRow("clicked path, the menu opens once")
        << QStringList{"splash+ 500 click-splash", "main+ 3500 Label9"} << "splash+ main+ main-"
        << QStringList{"splash+ main+ 480 900", "main- end 1450 2000"} << clickedStates;
    QTest::newRow("clicked path, left by another close")
        << QStringList{"splash+ 300 click-splash", "main+ 500 close"} << "splash+ main+ main-"
        << QStringList{"main- end 1450 2000"} << clickedStates;
    QTest::newRow("clicked path, the splash beneath takes no click")
        << QStringList{"splash+ 300 click-splash", "main+ 300 click-splash", "main+ 700 Label11"}
        << "splash+ main+ main-" << QStringList{"main- end 1450 2000"} << clickedStates;

    QTest::newRow("left within the first 100 ms")
        << QStringList{"main+ 0 Label9"} << "splash+ main+ main- splash-"
        << QStringList{"splash+ main+ 2950 3600", "main+ splash- 50 450", "main- end 1450 2000"}
        << QStringList{"main- C1 S1 E1 H1", "splash- C1 S0 E1 H0"};

    QTest::newRow("a click in the exit phase, timed path")
        << QStringList{"main+ 500 Label9", "main- 300 click-splash"} << timedEvents
        << QStringList{"main- end 280 700"} << QStringList{"main- C1 S1 E1 H0"};
    QTest::newRow("a click in the exit phase, clicked path")
        << QStringList{"splash+ 300 click-splash", "main+ 300 Label11", "main- 300 click-splash"}
        << "splash+ main+ main-" << QStringList{"main- end 280 700"}
        << QStringList{"main- C1 S0 E1 H0"};

    QTest::newRow("the splash closed in the splash phase")
        << QStringList{"splash+ 500 close-splash"} << "splash+"
        << QStringList{"splash+ end 480 900"} << QStringList{};
    // The menu is shown modally over the splash: a close asked of the splash meanwhile (the
    // desktop's) does nothing, and the menu is left as usual.
    QTest::newRow("the splash closed in the menu phase, timed path")
        << QStringList{"main+ 500 close-splash", "main+ 1000 Label9"} << timedEvents
        << QStringList{"main- end 1450 2000"} << QStringList{};
    QTest::newRow("the splash closed in the menu phase, clicked path")
        << QStringList{"splash+ 300 click-splash", "main+ 300 close-splash", "main+ 700 Label11"}
        << "splash+ main+ main-" << QStringList{"main- end 1450 2000"} << clickedStates;
}

void TestSequence::sequence() {
    QFETCH(QStringList, actions);
    QFETCH(QString, events);
    QFETCH(QStringList, timings);
    QFETCH(QStringList, states);
    Run r(actions);
    run(r);
    QCOMPARE(r.events.join(' '), events);
    for (const QString &t : timings) {
        const QStringList p = t.split(' ');
        QVERIFY2(r.times.contains(p[0]) && r.times.contains(p[1]), qPrintable(t));
        const qint64 between = r.times[p[1]] - r.times[p[0]];
        QVERIFY2(between >= p[2].toInt() && between <= p[3].toInt(),
                 qPrintable(QStringLiteral("%1: %2 ms").arg(t).arg(between)));
    }
    for (const QString &s : states) {
        const QString event = s.section(' ', 0, 0);
        QCOMPARE(event + ' ' + r.states.value(event), s);
    }
    QCOMPARE(m_session->boxes.texts(), QStringList());
}

void TestSequence::aSplashPictureThatCannotBeStaged_data() {
    QTest::addColumn<bool>("answerOnceTheMenuIsUp");
    QTest::addColumn<QString>("events");
    QTest::newRow("box answered at once") << false << "splash+ main+ splash- splash+ main-";
    // The box is still up when the splash delay opens the menu modally: it must stay enabled
    // and answer, and the menu then takes the exit click. The splash, whose show handler the
    // box belongs to, first becomes visible at the exit phase.
    QTest::newRow("box answered over the menu") << true << "main+ splash+ main-";
}

// The flag and the splash delay come before the picture: the error box shows, and the run goes
// on as ever, the picture failing again when the splash comes back.
void TestSequence::aSplashPictureThatCannotBeStaged() {
    QFETCH(bool, answerOnceTheMenuIsUp);
    QFETCH(QString, events);
    if (answerOnceTheMenuIsUp) // made again, before any window, with boxes that wait
        m_session.emplace([] { return mainf && mainf->isVisible(); });
    m_session->scratch.block(QStringLiteral("1.jpg"));
    Run r({"main+ 300 Label9"});
    run(r);
    QCOMPARE(r.events.join(' '), events);
    // The delay runs from the show handler, before the box: the menu follows the splash delay.
    const qint64 menuAfter = r.times["main+"];
    QVERIFY2(menuAfter >= 2900 && menuAfter <= 3600, qPrintable(QString::number(menuAfter)));
    const QString message = "Cannot create file " + m_session->scratch.path("1.jpg") + ".";
    QCOMPARE(m_session->boxes.texts(), (QStringList{message, message}));
}

void TestSequence::theWindowsAtStartAndEnd() {
    QStringList visibleAtStart;
    QString mainWindow, stateAtStart;
    Run r({"splash+ 0 close-splash"});
    m_session->app.exec([&](Application &app) {
        createWindows(app);
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                visibleAtStart << w->objectName();
        }
        mainWindow = app.mainForm()->objectName();
        // The flag, then each timer: on or off, interval.
        stateAtStart = QStringLiteral("C%1 S%2/%3 E%4/%5 H%6/%7")
                           .arg(int(splashf->Closing))
                           .arg(int(splashf->Timer1.enabled()))
                           .arg(splashf->Timer1.interval())
                           .arg(int(splashf->Timer2.enabled()))
                           .arg(splashf->Timer2.interval())
                           .arg(int(mainf->Timer1.enabled()))
                           .arg(mainf->Timer1.interval());
        r.watch();
    });
    QVERIFY(visibleAtStart.isEmpty());
    QCOMPARE(stateAtStart, QStringLiteral("C0 S0/3000 E0/1500 H0/100"));
    QCOMPARE(mainWindow, QStringLiteral("splashf"));
    QCOMPARE(r.destroyed, (QStringList{"searchf", "mainf", "htmlf", "bookf", "Form1", "splashf"}));
}

QTEST_MAIN(TestSequence)
#include "tst_sequence.moc"
