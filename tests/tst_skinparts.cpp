// SPDX-License-Identifier: MIT
// The window skin's helpers on bare windows: the keyboard cycle over controls and hot-spots, the
// window's own keys (Escape and the arrows) and the drag by the picture.

#include "platform/focuscycle.h"
#include "platform/hotspot.h"
#include "platform/windowdrag.h"
#include "platform/windowkeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// A picture that counts the releases it is given.
class Handle : public QWidget {
public:
    using QWidget::QWidget;
    // The drag test reads this count to tell a click that reached the handle (1) from a release
    // that a drag kept to itself (0).
    int releases = 0;

protected:
    // QWidget's own handler ignores a press, which would hand it on to the parent window;
    // accepting it ends it here.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
};

// Two controls, then four hot-spots made out of order: the first row (h1, h2, h4 from the right,
// h2 and h4 a little lower than h1) and h3 below it.
struct Window {
    // Builds the fixture without showing it. The widgets are children of `window`, which deletes
    // them, so the map and the vector hold plain pointers only.
    Window() {
        window.setGeometry(100, 100, 400, 300);
        auto *c1 = new QLineEdit(&window);
        c1->setGeometry(10, 200, 100, 24);
        auto *c2 = new QListWidget(&window);
        c2->setGeometry(120, 200, 100, 80);
        c2->addItems({"one", "two", "three"});
        // The list needs a current row to move from: theArrows expects one Down to take it from 0
        // to 1.
        c2->setCurrentRow(0);
        // In the map but never added to the cycle, so the tests can start with the focus on a
        // widget the cycle does not know.
        auto *outside = new QLineEdit(&window);
        outside->setGeometry(250, 200, 100, 24);
        named = {{"c1", c1}, {"c2", c2}, {"outside", outside}};
        // Filled in the order h3, h1, h4, h2, while the tests expect h1, h2, h4, h3, so the order
        // given must not be the order visited. The tops of h1, h2 and h4 (10, 15 and 20) lie
        // within each other's height and make one row; h3 starts at 100, below them all.
        std::vector<HotSpot *> spots;
        for (const auto &[name, rect] : std::initializer_list<std::pair<QString, QRect>>{
                 {"h3", {300, 100, 50, 30}},
                 {"h1", {300, 10, 50, 30}},
                 {"h4", {100, 20, 50, 20}},
                 {"h2", {200, 15, 50, 30}}}) {
            auto *h = new HotSpot(&window, rect, name);
            named[name] = h;
            spots.push_back(h);
        }
        cycle.addControl(c1);
        cycle.addControl(c2);
        cycle.setHotSpots(spots);
    }

    // Gives the map's name for the widget with the focus, or an empty string when none of the
    // named widgets has it.
    QString focused() const {
        for (auto it = named.begin(); it != named.end(); ++it) {
            if (it.value()->hasFocus())
                return it.key();
        }
        return {};
    }

    // Declared first, so destroyed last: the map of pointers to its children is gone before the
    // children are.
    QWidget window;
    QMap<QString, QWidget *> named;
    FocusCycle cycle;
};

} // namespace

// The tests that use show() get a new window for each data row, so what one row hides or disables
// cannot reach the next.
class TestSkinParts : public QObject {
    Q_OBJECT
private slots:
    void theCycle_data();
    void theCycle();
    void theStart_data();
    void theStart();
    void escapePressesItsHotSpot();
    void theArrows_data();
    void theArrows();
    void theDrag_data();
    void theDrag();

private:
    std::unique_ptr<Window> show();
};

// Returns null when the window does not become active in time. QVERIFY returns without a value and
// so cannot stand in here; callers must check the pointer themselves before using it.
std::unique_ptr<Window> TestSkinParts::show() {
    auto w = std::make_unique<Window>();
    w->window.show();
    // A widget reports hasFocus() only while its window is the active one, so being shown is not
    // enough.
    w->window.activateWindow();
    if (!QTest::qWaitForWindowActive(&w->window))
        return nullptr;
    return w;
}

void TestSkinParts::theCycle_data() {
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("disabled");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("steps"); // f: the next, b: the one before
    QTest::addColumn<QStringList>("focused");
    // Two controls and four hot-spots make six stops, so the sixth step from c1 comes back to c1.
    QTest::newRow("the controls, then the hot-spots in reading order, round")
        << QStringList() << QStringList() << "c1" << "ffffff"
        << QStringList{"c2", "h1", "h2", "h4", "h3", "c1"};
    QTest::newRow("back from the first control") << QStringList() << QStringList() << "c1" << "bbb"
                                                 << QStringList{"h3", "h4", "h2"};
    // From c1 the steps pass over c2 to h1, then over h2 to h4, then go to h3.
    QTest::newRow("a hidden hot-spot and a disabled control passed over")
        << QStringList{"h2"} << QStringList{"c2"} << "c1" << "fff" << QStringList{"h1", "h4", "h3"};
    QTest::newRow("from outside the cycle, the first") << QStringList() << QStringList() << "outside"
                                                       << "f" << QStringList{"c1"};
    QTest::newRow("from outside the cycle, back to the last")
        << QStringList() << QStringList() << "outside" << "b" << QStringList{"h3"};
}

void TestSkinParts::theCycle() {
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, disabled);
    QFETCH(QString, from);
    QFETCH(QString, steps);
    QFETCH(QStringList, focused);
    const std::unique_ptr<Window> w = show();
    QVERIFY(w);
    for (const QString &name : hidden)
        w->named[name]->hide();
    for (const QString &name : disabled)
        w->named[name]->setEnabled(false);
    w->named[from]->setFocus();
    QTRY_COMPARE(w->focused(), from);
    QStringList seen;
    for (const QChar step : steps) {
        // Each step must report success; the rows all leave it somewhere to go.
        QVERIFY(w->cycle.step(step == 'f'));
        // Read at once, without waiting, so step() has to move the focus before it returns.
        seen << w->focused();
    }
    QCOMPARE(seen, focused);
}

void TestSkinParts::theStart_data() {
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QString>("focused");
    QTest::newRow("the first working control") << QStringList() << "c1";
    QTest::newRow("the second, the first hidden") << QStringList{"c1"} << "c2";
    // h3 is last in reading order, so landing there shows that the argument decides and not the
    // cycle's first hot-spot.
    QTest::newRow("no control: the hot-spot given") << QStringList{"c1", "c2"} << "h3";
    // h1, h2 and h4 are still visible here, yet none of them may stand in for the hidden h3.
    QTest::newRow("nothing, the hot-spot given hidden") << QStringList{"c1", "c2", "h3"} << "outside";
}

void TestSkinParts::theStart() {
    QFETCH(QStringList, hidden);
    QFETCH(QString, focused);
    const std::unique_ptr<Window> w = show();
    QVERIFY(w);
    for (const QString &name : hidden)
        w->named[name]->hide();
    // Set after the hiding, because Qt moves the focus on when the focused widget is hidden.
    w->named["outside"]->setFocus();
    QTRY_COMPARE(w->focused(), "outside");
    w->cycle.focusStart(w->named["h3"]);
    QTRY_COMPARE(w->focused(), focused);
}

void TestSkinParts::escapePressesItsHotSpot() {
    const std::unique_ptr<Window> w = show();
    QVERIFY(w);
    auto *back = static_cast<HotSpot *>(w->named["h3"]);
    int pressed = 0;
    back->onClick([&] { ++pressed; });
    new WindowKeys(&w->window, back, {});
    w->named["c1"]->setFocus();
    QTRY_COMPARE(w->focused(), "c1");
    // Sent to the line edit and not to the window: Escape has to work while a child has the focus.
    QTest::keyClick(w->named["c1"], Qt::Key_Escape);
    QCOMPARE(pressed, 1);
    QTest::keyClick(w->named["c1"], Qt::Key_Down); // no arrows asked for: nothing
    QCOMPARE(w->focused(), "c1");
}

void TestSkinParts::theArrows_data() {
    QTest::addColumn<QString>("at"); // the focused widget
    QTest::addColumn<int>("key");
    // One entry for each call of the callback, true for the next; an empty list means it must not
    // be called. A single comparison so checks both the count and the direction.
    QTest::addColumn<QList<bool>>("moves");
    QTest::newRow("Down, the next") << "h1" << int(Qt::Key_Down) << QList<bool>{true};
    QTest::newRow("Left, the next in a window read from the right")
        << "h1" << int(Qt::Key_Left) << QList<bool>{true};
    QTest::newRow("Up, the one before") << "h1" << int(Qt::Key_Up) << QList<bool>{false};
    QTest::newRow("Right, the one before") << "h1" << int(Qt::Key_Right) << QList<bool>{false};
    QTest::newRow("Down in a list stays the list's") << "c2" << int(Qt::Key_Down) << QList<bool>{};
    QTest::newRow("other keys are not the arrows'") << "h1" << int(Qt::Key_A) << QList<bool>{};
}

void TestSkinParts::theArrows() {
    QFETCH(QString, at);
    QFETCH(int, key);
    QFETCH(QList<bool>, moves);
    const std::unique_ptr<Window> w = show();
    QVERIFY(w);
    QList<bool> seen;
    // The callback only records, so the focus stays where the row put it.
    new WindowKeys(&w->window, nullptr, [&](bool next) { seen << next; });
    w->named[at]->setFocus();
    QTRY_COMPARE(w->focused(), at);
    QTest::keyClick(w->named[at], Qt::Key(key));
    QCOMPARE(seen, moves);
    // The list has moved from row 0 to row 1, so the key was not merely unreported but did reach
    // it.
    if (at == "c2")
        QCOMPARE(static_cast<QListWidget *>(w->named["c2"])->currentRow(), 1);
}

void TestSkinParts::theDrag_data() {
    QTest::addColumn<QString>("on"); // the handle, the window where nothing lies, or a control
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("drags");
    QTest::newRow("the handle") << "handle" << int(Qt::LeftButton) << QPoint(-37, 23) << true;
    QTest::newRow("the window itself") << "window" << int(Qt::LeftButton) << QPoint(30, -12) << true;
    QTest::newRow("a control") << "control" << int(Qt::LeftButton) << QPoint(30, 12) << false;
    QTest::newRow("the right button") << "handle" << int(Qt::RightButton) << QPoint(30, 12) << false;
    QTest::newRow("the handle, not moved: a click") << "handle" << int(Qt::LeftButton) << QPoint()
                                                    << false;
}

// A drag moves the window by the pointer's offset and its release reaches no one; a press that
// starts none moves nothing, and the handle has its click.
void TestSkinParts::theDrag() {
    QFETCH(QString, on);
    QFETCH(int, button);
    QFETCH(QPoint, offset);
    QFETCH(bool, drags);
    QWidget window;
    window.setGeometry(200, 200, 300, 200);
    auto *handle = new Handle(&window);
    handle->setGeometry(0, 0, 300, 100);
    auto *control = new QPushButton(QStringLiteral("control"), &window);
    control->setGeometry(10, 150, 80, 30);
    new WindowDrag(&window, handle);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The handle ends at y 99 and the button starts at y 150, so (150, 130) hits the bare window.
    // The button's centre works out as (49, 164).
    const QPoint at = on == "handle" ? QPoint(150, 50)
                      : on == "window" ? QPoint(150, 130)
                                       : control->geometry().center();
    // Read once the window is exposed, since a window manager may have placed it elsewhere than at
    // the 200, 200 asked for.
    const QPoint from = window.pos();
    QWindow *native = window.windowHandle();
    const auto b = Qt::MouseButton(button);
    // Events go to the native window, so Qt itself picks the widget under the point, as it does
    // for a real mouse.
    QTest::mousePress(native, b, {}, at);
    QTest::mouseMove(native, at + offset);
    // Where the pointer now is in the window: moved with it when it was dragged.
    const QPoint released = drags ? at : at + offset;
    if (drags)
        QTRY_COMPARE(window.pos(), from + offset);
    // With offset (-37, 23) the pointer ends at from + at + offset on the screen; the window has
    // moved to from + offset, which leaves the pointer at `at` inside it.
    QTest::mouseRelease(native, b, {}, released);
    // Gives a late move time to happen, or the rows that expect none could pass too early.
    QTest::qWait(50);
    QCOMPARE(window.pos(), drags ? from + offset : from);
    // The right button on the handle and the press without movement both give 1; a dragged handle,
    // the window and the control give 0.
    QCOMPARE(handle->releases, on == "handle" && !drags ? 1 : 0);
}

// With Qt Widgets in use this macro creates a QApplication, which must exist before any widget
// does.
QTEST_MAIN(TestSkinParts)
#include "tst_skinparts.moc"
