// SPDX-License-Identifier: MIT
// The program under a monkey: random clicks, double-clicks, pointer moves and keys over
// whatever windows are on screen, delivered through the windows as the display delivers them,
// for a bounded time (QAVELUND_MONKEY_SECONDS for each row, 90 by default). The choices come from a
// seed that is printed at the start; QAVELUND_MONKEY_SEED=N makes the same choices again (the
// windows' timers still run on the clock, so a replay follows the same road, not always to the
// millisecond). Whenever the monkey leaves the program it is started again; once the time is
// up, the monkey closes what is open and leaves by the menu's exit. Every run must end with exit
// code 0, and the event loop must answer throughout: the longest stall is printed and one over
// 10 s fails; a loop that never answers again aborts the suite from a watchdog thread.
// QAVELUND_MONKEY_TRACE=1 prints every action as it is done.
//
// Beside it, the menu's hidden link and print button stay out of reach: a screen reader is not
// offered them, Tab goes round the visible buttons and never reaches them, and nothing the
// monkey does brings them out or focuses them.

#include "gui/gui.h"
#include "platform/application.h"
#include "platform/hotspot.h"
#include "support/openedurls.h"
#include "windows/main.h"
#include "windows/splash.h"
#include "windows/windowset.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

namespace {

constexpr qint64 stallLimit = 10000; // ms

// How long the event loop left input unanswered: a timer ticks every 20 ms on the GUI thread,
// nested loops included, and the longest gap between two ticks beyond the interval is the
// longest stall. A thread beside it ends the process when no tick has come for the limit, so a
// hang fails at once instead of at the test's timeout.
class StallMeter : public QObject {
public:
    explicit StallMeter(quint32 seed) : m_seed(seed) {
        m_clock.start();
        connect(&m_tick, &QTimer::timeout, this, &StallMeter::tick);
        m_tick.start(interval);
        m_guard = std::thread([this] { guard(); });
    }
    ~StallMeter() override {
        m_stop = true;
        m_guard.join();
    }

    qint64 longest() const { return m_longest; }

private:
    static constexpr int interval = 20;

    void tick() {
        const qint64 now = m_clock.elapsed();
        m_longest = qMax(m_longest, now - m_beat.load() - interval);
        m_beat = now;
    }

    void guard() {
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const qint64 silent = m_clock.elapsed() - m_beat.load();
            if (silent > stallLimit) {
                std::fprintf(stderr,
                             "FAIL: the event loop has not answered for %lld ms (seed %u)\n",
                             static_cast<long long>(silent), m_seed);
                std::abort();
            }
        }
    }

    const quint32 m_seed;
    QElapsedTimer m_clock;
    QTimer m_tick;
    std::atomic<qint64> m_beat{0};
    qint64 m_longest = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_guard;
};

QString describe(QWidget *w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// What a run of the monkey saw; shared by the runs of one test.
struct Record {
    QStringList trail;          // the latest actions, for the report of a failure
    QStringList faults;         // what went wrong, the first few
    QMap<QString, int> windows; // how many actions each window took
    int actions = 0;
    int runs = 0;
    const bool trace = qEnvironmentVariableIsSet("QAVELUND_MONKEY_TRACE"); // print every action

    void did(const QString &action, QWidget *window, const QString &detail = {}) {
        ++actions;
        ++windows[describe(window)];
        trail << action + ' ' + describe(window) + (detail.isEmpty() ? QString() : ' ' + detail);
        if (trace)
            std::printf("%s\n", qPrintable(trail.last()));
        if (trail.size() > 40)
            trail.removeFirst();
    }
    void fault(const QString &what) {
        if (faults.size() < 10)
            faults << what + QStringLiteral(" (after: ") + trail.mid(trail.size() - 5).join("; ") +
                          ')';
    }
};

QPushButton *printButton() {
    return mainf->findChild<QPushButton *>(QStringLiteral("Button1"));
}

// One run of the program under the monkey. Each action first schedules the next, so the next
// one comes even while this one sits in a window's or a box's nested loop.
class Monkey : public QObject {
public:
    Monkey(QRandomGenerator &random, QDeadlineTimer playUntil, Record &record)
        : m_random(random), m_playUntil(playUntil), m_record(record) {}

    void start() { schedule(); }

private:
    void schedule() {
        const bool playing = !m_playUntil.hasExpired();
        QTimer::singleShot(playing ? 10 + int(m_random.bounded(40)) : 150, this, [this] { act(); });
    }

    void act() {
        schedule();
        if (!m_playUntil.hasExpired()) {
            play();
        } else {
            if (!m_windingDown.isValid())
                m_windingDown.start();
            if (m_windingDown.hasExpired(60000)) {
                m_record.fault(QStringLiteral("the program did not end a minute after the monkey "
                                              "began to leave it"));
                Application::instance().terminate();
                return;
            }
            leave();
        }
        checkHiddenControls();
    }

    // The visible windows that are not minimised, the message boxes first.
    static QList<QWidget *> shownWindows() {
        QList<QWidget *> shown;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->isMinimized())
                continue;
            if (qobject_cast<QMessageBox *>(w))
                shown.prepend(w);
            else
                shown.append(w);
        }
        return shown;
    }

    // A user brings the program back from the task bar.
    // Gives back one window that is put away, if there is one.
    bool restore() {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->isMinimized()) {
                m_record.did(QStringLiteral("restore"), w);
                w->showNormal();
                return true;
            }
        }
        return false;
    }

    QWidget *pick(const QList<QWidget *> &shown) {
        // An open box or the active window gets most of the attention, as it does a user's.
        if (qobject_cast<QMessageBox *>(shown.first()) && m_random.bounded(10) < 6)
            return shown.first();
        QWidget *active = QApplication::activeWindow();
        if (active && shown.contains(active) && m_random.bounded(2))
            return active;
        return shown.at(int(m_random.bounded(qsizetype(shown.size()))));
    }

    void play() {
        const QList<QWidget *> shown = shownWindows();
        if (shown.isEmpty()) {
            restore();
            return;
        }
        QWidget *w = pick(shown);
        const int roll = int(m_random.bounded(100));
        if (roll < 62) {
            const QPoint at(int(m_random.bounded(w->width())), int(m_random.bounded(w->height())));
            const QString where = QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
            if (roll < 8) {
                m_record.did(QStringLiteral("move"), w, where);
                QTest::mouseMove(w->windowHandle(), at);
            } else if (roll < 15) {
                m_record.did(QStringLiteral("double-click"), w, where);
                QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, at);
            } else {
                m_record.did(QStringLiteral("click"), w, where);
                gui::click(w, at);
            }
        } else {
            type(w);
        }
    }

    void type(QWidget *w) {
        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char *name;
            int weight;
        };
        static const Key keys[] = {
            {Qt::Key_Return, {}, "Enter", 6},
            {Qt::Key_Escape, {}, "Escape", 4},
            {Qt::Key_Tab, {}, "Tab", 4},
            {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab", 2},
            {Qt::Key_Space, {}, "Space", 2},
            {Qt::Key_Backspace, {}, "Backspace", 2},
            {Qt::Key_Delete, {}, "Delete", 1},
            {Qt::Key_Up, {}, "Up", 1},
            {Qt::Key_Down, {}, "Down", 2},
            {Qt::Key_Left, {}, "Left", 1},
            {Qt::Key_Right, {}, "Right", 1},
            {Qt::Key_Home, {}, "Home", 1},
            {Qt::Key_End, {}, "End", 1},
            {Qt::Key_PageDown, {}, "PageDown", 1},
            {Qt::Key_C, Qt::ControlModifier, "Ctrl+C", 1},
            {Qt::Key_A, Qt::ControlModifier, "Ctrl+A", 1},
            {Qt::Key_Shift, Qt::AltModifier, "Alt+Shift", 1},
            {Qt::Key_unknown, {}, "a letter", 12},
        };
        int total = 0;
        for (const Key &k : keys)
            total += k.weight;
        int roll = int(m_random.bounded(total));
        const Key *k = keys;
        while (roll >= k->weight)
            roll -= (k++)->weight;
        if (k->key == Qt::Key_unknown) {
            const char letter = char('a' + m_random.bounded(26));
            m_record.did(QStringLiteral("key"), w, QString(QLatin1Char(letter)));
            QTest::keyClick(w->windowHandle(), letter);
        } else {
            m_record.did(QStringLiteral("key"), w, QString::fromLatin1(k->name));
            QTest::keyClick(w->windowHandle(), k->key, k->modifiers);
        }
    }

    // Leaving as a user in a hurry does: boxes answered, windows closed by their close buttons,
    // the innermost first, then the menu's exit, and the splash of the exit phase clicked away.
    void leave() {
        // What is put away comes back first: the window shown modally may be among it, and
        // the windows below it take no click until it has closed.
        if (restore())
            return;
        const QList<QWidget *> shown = shownWindows();
        if (shown.isEmpty())
            return;
        if (qobject_cast<QMessageBox *>(shown.first())) {
            m_record.did(QStringLiteral("leave: key"), shown.first(), QStringLiteral("Enter"));
            QTest::keyClick(shown.first()->windowHandle(), Qt::Key_Return);
            return;
        }
        if (!mainf || !splashf)
            return; // the windows are still being made
        QWidget *target = nullptr;
        for (QWidget *w : shown) {
            if (w->isEnabled() && w != mainf && (!target || target == splashf))
                target = w;
        }
        if (!target || (target == splashf && mainf->isVisible() && mainf->isEnabled()))
            target = mainf;
        QPoint at = target->rect().center();
        for (HotSpot *h : target->findChildren<HotSpot *>()) {
            if (h->isVisibleTo(target) && h->accessibleName() == QString::fromUtf8("إغلاق"))
                at = h->geometry().center();
        }
        m_record.did(QStringLiteral("leave: click"), target,
                     QStringLiteral("%1,%2").arg(at.x()).arg(at.y()));
        gui::click(target, at);
    }

    void checkHiddenControls() {
        if (!mainf)
            return;
        if (mainf->hotSpot("Label1")->isVisibleTo(mainf) || printButton()->isVisibleTo(mainf))
            m_record.fault(QStringLiteral("the menu's hidden link or print button came out"));
        QWidget *focus = QApplication::focusWidget();
        if (focus && (focus == printButton() || focus == mainf->hotSpot("Label1")))
            m_record.fault(QStringLiteral("the focus reached ") + describe(focus));
    }

    QRandomGenerator &m_random;
    const QDeadlineTimer m_playUntil;
    Record &m_record;
    QElapsedTimer m_windingDown;
};

void walk(QAccessibleInterface *iface, QList<QAccessibleInterface *> &all) {
    all << iface;
    for (int i = 0; i < iface->childCount(); ++i) {
        if (QAccessibleInterface *child = iface->child(i))
            walk(child, all);
    }
}

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void theHiddenControlsAreOutOfReach_data();
    void theHiddenControlsAreOutOfReach();
    void randomClicksAndKeys_data();
    void randomClicksAndKeys();

private:
    // The boxes are the monkey's to answer: no gui::Boxes here. The scratch directory outlasts
    // the runs, each of which has an application of its own.
    std::optional<support::Scratch> m_scratch;
    std::optional<gui::Program> m_app;
    std::optional<support::OpenedUrls> m_opened; // outside links, only counted here
};

void TestMonkey::init() {
    m_scratch.emplace();
    m_app.emplace();
    m_opened.emplace(QStringList{"http", "https", "mailto"});
}

void TestMonkey::cleanup() {
    m_opened.reset();
    m_app.reset();
    m_scratch.reset();
}

void TestMonkey::theHiddenControlsAreOutOfReach_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Tab") << Qt::Key_Tab;
    QTest::newRow("Shift+Tab") << Qt::Key_Backtab;
}

void TestMonkey::theHiddenControlsAreOutOfReach() {
    QFETCH(Qt::Key, key);
    createWindows(*m_app);
    static_cast<Form *>(mainf)->Show();
    QVERIFY(QTest::qWaitForWindowExposed(mainf));
    // The keys go to the focus of the active window: the menu must be that window first.
    mainf->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mainf));
    QWidget *const hidden[] = {mainf->hotSpot("Label1"), printButton()};

    // A screen reader presents what is showing: the visible hot-spots, and nothing hidden.
    QStringList pressable, expected;
    QList<QAccessibleInterface *> tree;
    walk(QAccessible::queryAccessibleInterface(mainf), tree);
    for (QAccessibleInterface *iface : tree) {
        QAccessibleActionInterface *actions = iface->actionInterface();
        if (actions && !iface->state().invisible &&
            actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
            pressable << iface->text(QAccessible::Name);
    }
    for (const layout::HotSpot &spot : layout::mainMenu.hotSpots) {
        if (spot.visible)
            expected << QString::fromUtf8(spot.caption);
    }
    pressable.sort();
    expected.sort();
    QCOMPARE(pressable, expected);
    for (QWidget *w : hidden)
        QVERIFY(QAccessible::queryAccessibleInterface(w)->state().invisible);

    // The keyboard goes round the window and never lands on them.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(mainf->windowHandle(), key,
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        for (QWidget *w : hidden)
            QVERIFY(!w->hasFocus());
        QVERIFY(qobject_cast<HotSpot *>(QApplication::focusWidget()));
    }
    // With no button focused, Space and Enter press nothing, the hidden ones neither.
    mainf->setFocus();
    QTest::keyClick(mainf->windowHandle(), Qt::Key_Space);
    QTest::keyClick(mainf->windowHandle(), Qt::Key_Return);
    QVERIFY(m_opened->urls.isEmpty());
    QVERIFY(mainf->isVisible());
}

void TestMonkey::randomClicksAndKeys_data() {
    QTest::addColumn<QStringList>("blocked"); // staged files that cannot be made
    QTest::newRow("the book as built") << QStringList{};
    // Error boxes at start-up (the reader's chapter list) and over the menu (the second page).
    QTest::newRow("boxes") << QStringList{"1.txt", "2.htm"};
}

void TestMonkey::randomClicksAndKeys() {
    QFETCH(QStringList, blocked);
    for (const QString &name : blocked)
        m_scratch->block(name);
    bool given = false;
    const quint32 seed = qEnvironmentVariableIntValue("QAVELUND_MONKEY_SEED", &given);
    const quint32 used = given ? seed : 20261219;
    const int seconds = qEnvironmentVariableIsSet("QAVELUND_MONKEY_SECONDS")
                            ? qEnvironmentVariableIntValue("QAVELUND_MONKEY_SECONDS")
                            : 90;
    std::printf("monkey: seed %u, %d s (QAVELUND_MONKEY_SEED=%u replays it)\n", used, seconds,
                used);
    std::fflush(stdout);

    QRandomGenerator random(used);
    Record record;
    StallMeter stalls(used);
    const QDeadlineTimer playUntil(seconds * 1000LL);
    do {
        Monkey monkey(random, playUntil, record);
        const int code = m_app->exec([&monkey](Application &app) {
            monkey.start(); // first: a box may open while the windows are being made
            createWindows(app);
        });
        ++record.runs;
        if (code != 0)
            record.fault(
                QStringLiteral("run %1 ended with exit code %2").arg(record.runs).arg(code));
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                record.fault(QStringLiteral("%1 stayed on screen after the end").arg(describe(w)));
        }
        m_app.emplace(); // the last one gone first
    } while (!playUntil.hasExpired());

    std::printf("monkey: %d actions over %d runs, %lld outside links followed, longest stall "
                "%lld ms\n",
                record.actions, record.runs, static_cast<long long>(m_opened->urls.size()),
                static_cast<long long>(stalls.longest()));
    QStringList visited;
    for (auto i = record.windows.cbegin(); i != record.windows.cend(); ++i)
        visited << QStringLiteral("%1 %2").arg(i.key()).arg(i.value());
    std::printf("monkey: actions per window: %s\n", qPrintable(visited.join(", ")));
    const QString report =
        QStringLiteral("seed %1: %2\nlast actions: %3")
            .arg(used)
            .arg(record.faults.join(QStringLiteral("\n")), record.trail.join(QStringLiteral("; ")));
    QVERIFY2(record.faults.isEmpty(), qPrintable(report));
    QVERIFY2(
        stalls.longest() <= stallLimit,
        qPrintable(QStringLiteral("a stall of %1 ms, seed %2").arg(stalls.longest()).arg(used)));
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
