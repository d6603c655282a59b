// SPDX-License-Identifier: MIT
// The platform layer on real windows: showing, modal showing, closing and terminating, the
// periodic timer, the handler guard and the boxes, hot-spots, pictures and minimising.

#include "base/error.h"
#include "gui/gui.h"
#include "platform/application.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/hotspot.h"
#include "platform/listbox.h"
#include "platform/messages.h"
#include "platform/picture.h"
#include "platform/timer.h"
#include "support/raised.h"
#include "support/screen.h"

#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

// A plain window with a 200 by 100 client area. Tests count on these numbers: points such as (100,
// 80) and (150, 30) lie inside the window but outside the child widgets placed on it.
struct Probe : Form {
    Probe() { SetClientSize({200, 100}); }
};

// Writes bytes to a file in dir and returns its path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    // The file closes when f goes out of scope, so the bytes are written out before a caller opens
    // the returned path. The directory must outlive that use, because QTemporaryDir removes its
    // contents when it is destroyed.
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

// A picture of one colour, encoded in memory. JPEG is lossy even at quality 100, so the tests
// check its pixels against limits such as red over 240 and blue under 20, and compare exactly just
// where the form's own colour shows.
QByteArray jpeg(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 100);
    return bytes;
}

// The window manager's part on X, played by the tests where none runs: the state it gives a
// window (WM_STATE) and the start state that the window's hints ask of it (WM_HINTS).
namespace wm {

// The same number means a normal window in both places: giveState() writes it into WM_STATE, and
// the last test compares it with the start state read from WM_HINTS.
constexpr std::uint32_t normal = 1;
constexpr std::uint32_t stateHint = 1u << 1; // in the hints' flags: a start state is asked

// Qt owns this connection, so callers must not close it. It exists just on Qt's X11 platform;
// elsewhere the native interface is null and these helpers cannot be used.
xcb_connection_t *connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Writes WM_STATE on the window as a window manager would. The atom is not predefined in X, so it
// is asked of the server by name first; the length is sizeof name - 1, that is 8, to leave out the
// closing zero. The reply is allocated by xcb and has to be released with free().
void giveState(QWidget *window, std::uint32_t state) {
    xcb_connection_t *c = connection();
    const char name[] = "WM_STATE";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr),
        &std::free);
    // WM_STATE holds two 32-bit items, the state and the icon window, hence the format 32 and the
    // count 2 in the call below.
    const std::uint32_t value[] = {state, XCB_WINDOW_NONE};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        atom->atom, atom->atom, 32, 2, value);
    // xcb buffers requests. Without the flush the change could stay in the client's buffer while
    // the test waits for Qt to notice it.
    xcb_flush(c);
}

// The start state the hints ask for, or 0 when they ask none.
std::uint32_t startState(QWidget *window) {
    // Reads up to nine 32-bit words, the full length of WM_HINTS. No flush is needed here, as
    // waiting for the reply sends the request.
    xcb_connection_t *c = connection();
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()),
                                                XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9),
                               nullptr),
        &std::free);
    // The start state is the third word, so a shorter value cannot hold one. A window without the
    // property gives a length of 0 and ends here too.
    if (!reply || reply->value_len < 3)
        return 0;
    // Word 0 holds the flags and word 2 the start state, which counts just when its flag is set.
    // Flags of 3 with a third word of 1 give 1; flags of 1 give 0 whatever the third word holds.
    const auto *hints = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    return (hints[0] & stateHint) ? hints[2] : 0;
}

} // namespace wm

} // namespace

// The tests of the platform layer. A slot ending in _data fills the table for the slot of the same
// name, which then runs once for each row. Tests that need a running program hand m_app->exec() a
// function that makes the windows, plan their steps with single-shot timers, and check what was
// recorded after exec() has returned.
class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showRunsTheHandlerOnlyWhenHidden_data();
    void showRunsTheHandlerOnlyWhenHidden();
    void firstShowingCentresAfterTheHandler_data();
    void firstShowingCentresAfterTheHandler();
    void laterShowingsKeepThePlace();
    void showModal();
    void showModalOnAVisibleWindowFails();
    void aModalShowingNeverDisablesAnOpenBox();
    void closeFromTheShowHandlerEndsTheModalShowing();
    void closingTheMainWindowEndsTheProgram();
    void terminateEndsEveryLoopWithoutCloseHandlers();
    void aTerminateDuringABoxOfTheWindowsBeingMadeStands();
    void windowsAreDestroyedInReverseOrder();
    void anErrorWhileBuildingAWindowExitsWithOne();
    void theRestIsMadeWithTheMainWindowOnTheScreen();
    void anErrorWhileMakingTheRestExitsWithOne();

    void timerTicksUntilSwitchedOff();
    void timerSwitchedOnAgain_data();
    void timerSwitchedOnAgain();

    void errorBoxText_data();
    void errorBoxText();
    void theGuardShowsTheErrorBoxAndGoesOn_data();
    void theGuardShowsTheErrorBoxAndGoesOn();
    void plainMessageBox();

    void hotSpotHits_data();
    void hotSpotHits();
    void aHiddenHotSpotTakesNothing();
    void pressInsideReleaseOutsideIsNoClick();
    void hotSpotMoveAndLeave();

    void pictureDrawsUnscaledAtTheTopLeft();
    void pictureErrors_data();
    void pictureErrors();
    void pictureClick();
    void pictureLetGo_data();
    void pictureLetGo();

    void listRowsInTheOrderAdded();
    void selectOrMarkARow_data();
    void selectOrMarkARow();
    void aSignalReachesItsHandlerThroughTheGuard();

    void minimiseAndRestoreTheWholeProgram();
    void aWindowClosedWhileMinimisedStaysClosed();
    void restoredTheModalWindowsAreOnTop();
    void aWindowGivenBackByTheDesktopStartsNormallyWhenShownAgain();

private:
    std::unique_ptr<gui::Program> m_app;
    // Records the boxes that come up, in seen, so that a test can check them afterwards. It is
    // declared after m_app and so is destroyed before it, the same order as in cleanup().
    std::unique_ptr<gui::Boxes> m_boxes;
};

// Qt Test calls this before each test and each data row, so no window, box or exit code is carried
// over from one to the next.
void TestPlatform::init() {
    m_app = std::make_unique<gui::Program>();
    m_boxes = std::make_unique<gui::Boxes>();
}

// Undoes init() in reverse. Two tests have already reset m_boxes themselves by then, and resetting
// an empty pointer does nothing.
void TestPlatform::cleanup() {
    m_boxes.reset();
    m_app.reset();
}

namespace {

// The window shown by Show(), or by Qt's own show() or setVisible() through a QWidget pointer.
void showBy(Form &form, const QString &how) {
    // QWidget::show() is not virtual. Called through the base reference, it can reach the form's
    // own code just by way of virtual functions, which is the path taken when Qt, not the program,
    // shows a window.
    QWidget &widget = form;
    if (how == "Show()")
        form.Show();
    else if (how == "QWidget::show()")
        widget.show();
    else
        widget.setVisible(true);
}

// The rows are matched by their text in showBy(), where a text that is neither of the first two
// falls through to setVisible(true). A new way of showing needs a branch there as well as a row
// here.
void addShowings() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Show()") << "Show()";
    QTest::newRow("Qt's show()") << "QWidget::show()";
    QTest::newRow("Qt's setVisible()") << "QWidget::setVisible()";
}

} // namespace

void TestPlatform::showRunsTheHandlerOnlyWhenHidden_data() {
    addShowings();
}

void TestPlatform::showRunsTheHandlerOnlyWhenHidden() {
    QFETCH(QString, how);
    Probe form;
    // One list records two things: its length is how often the handler ran, and each entry is
    // whether the window was already visible then. {false} therefore means one run, before the
    // window appeared, and the second showing of a visible window must add nothing.
    QList<bool> visibleInHandler;
    form.onShow([&] { visibleInHandler << form.isVisible(); });
    showBy(form, how);
    QVERIFY(form.isVisible());
    showBy(form, how);
    QCOMPARE(visibleInHandler, QList<bool>{false});
    form.hide();
    showBy(form, how);
    QCOMPARE(visibleInHandler, (QList<bool>{false, false}));
    // The place of a window can settle after the showing call has returned, so the comparison is
    // retried and not made once.
    QTRY_COMPARE(form.pos(), support::centred(form.size()));
}

void TestPlatform::firstShowingCentresAfterTheHandler_data() {
    QTest::addColumn<QSize>("sizeInHandler");
    QTest::newRow("smaller than its layout") << QSize(120, 80);
    QTest::newRow("larger than its layout") << QSize(800, 600);
    // Neither 551 nor 315 halves evenly, so the form has to round the same way as
    // support::centred().
    QTest::newRow("odd sizes") << QSize(551, 315);
    QTest::newRow("wider and higher than the screen") << QSize(4000, 3000);
}

void TestPlatform::firstShowingCentresAfterTheHandler() {
    QFETCH(QSize, sizeInHandler);
    Probe form;
    // The form is resized while it is being shown, so its place must be worked out after the
    // handler. Centred by its earlier 200 by 100, a form of 800 by 600 would stand 300 to the
    // right of its proper place and 250 below it.
    form.onShow([&] { form.SetClientSize(sizeInHandler); });
    form.Show();
    QCOMPARE(form.size(), sizeInHandler);
    QTRY_COMPARE(form.pos(), support::centred(sizeInHandler));
}

void TestPlatform::laterShowingsKeepThePlace() {
    Probe form;
    form.Show();
    const QPoint first = support::centred(form.size());
    QTRY_COMPARE(form.pos(), first);
    form.hide();
    // The handler is set after the first showing and gives a size whose centred place differs from
    // first. A form that centred itself at each showing would move and fail the last check.
    form.onShow([&] { form.SetClientSize({600, 500}); });
    form.Show();
    // A fixed wait, because the test expects nothing to happen: a late move needs time to show
    // itself before the place is compared.
    QTest::qWait(50);
    QCOMPARE(form.pos(), first);
}

void TestPlatform::showModal() {
    // hiddenOne is not shown at all. It checks that the modal showing leaves a hidden window
    // enabled once it has ended.
    Probe below, hiddenOne, modal;
    below.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));
    // The modal showing lasts about 300 ms, time for some fifteen ticks of 20 ms. The test asks
    // for five, which leaves room for a slow machine.
    PeriodicTimer ticker(20);
    int ticks = 0;
    ticker.onTick([&] { ++ticks; });
    ticker.setEnabled(true);

    bool visibleInCloseHandler = false;
    int closeHandlerRuns = 0;
    bool belowEnabledDuring = true;
    bool modalDuring = false;
    modal.onClose([&] {
        ++closeHandlerRuns;
        visibleInCloseHandler = modal.isVisible();
    });
    // Runs inside the loop of ShowModal(). It records and does not check, because a failing
    // QVERIFY returns from the function it stands in: here that would be the lambda, with
    // modal.Close() skipped and the loop still running.
    QTimer::singleShot(300, [&] {
        belowEnabledDuring = below.isEnabled();
        modalDuring = modal.isShownModally() && modal.isVisible();
        modal.Close();
    });
    modal.ShowModal();

    QVERIFY(!modal.isVisible());
    QVERIFY(!modal.isShownModally());
    QCOMPARE(closeHandlerRuns, 1);
    QVERIFY(visibleInCloseHandler);
    QVERIFY(!belowEnabledDuring);
    QVERIFY(modalDuring);
    QVERIFY(below.isEnabled());
    QVERIFY(hiddenOne.isEnabled());
    QVERIFY2(ticks >= 5, "timers tick while a window is shown modally");
}

void TestPlatform::showModalOnAVisibleWindowFails() {
    Probe form;
    form.Show();
    QCOMPARE(raised([&] { form.ShowModal(); }),
             QStringLiteral("Cannot make a visible window modal"));
    QVERIFY(form.isVisible());
    // The layer's own message is for developers: the guard keeps it from the user.
    bool after = false;
    // The error leaves the body at ShowModal(), so after stays false, and guarded() returns as
    // usual. The empty list of boxes shows that this kind of error is not put before the user,
    // unlike the one in theGuardShowsTheErrorBoxAndGoesOn().
    guarded([&] {
        form.ShowModal();
        after = true;
    });
    QVERIFY(!after);
    QVERIFY(m_boxes->seen.isEmpty());
}

// An error box is up when a timer tick shows a window modally (the splash delay running out
// while the splash's own picture failed): the box stays enabled and on top, takes the user's
// Enter, and the modal window answers once it is gone.
void TestPlatform::aModalShowingNeverDisablesAnOpenBox() {
    m_boxes.reset(); // this test answers the box itself, by key
    Probe below, modal;
    below.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));
    // The pointer turns null by itself when the box is destroyed, so the later checks can ask for
    // the box without knowing whether it still exists.
    QPointer<QMessageBox> box;
    bool boxEnabled = false, boxOnTop = false, boxGone = false, modalAnswers = false;
    bool modalReturned = false;
    // Fires while guarded(), further down, is waiting in the box's loop. The modal window's loop
    // is therefore nested in the box's, and guarded() cannot return before ShowModal() has.
    QTimer::singleShot(100, [&] {
        modal.ShowModal();
        modalReturned = true;
    });
    QTimer checks;
    int step = 0;
    // Polls in two steps. Step 0 waits until the box and the modal window are both up, notes the
    // box's state and presses Return on it; step 1 waits until the box is gone, notes whether the
    // modal window answers, and closes it. The step number keeps each part from being done again
    // by a later tick.
    QObject::connect(&checks, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                box = b;
        }
        if (step == 0 && box && modal.isVisible() && QTest::qWaitForWindowExposed(&modal)) {
            boxEnabled = box->isEnabled();
            // Asks which window is uppermost at the middle of the box. A modal window raised above
            // the box would be found there in its place.
            boxOnTop = QApplication::topLevelAt(box->geometry().center()) == box;
            QTest::keyClick(box, Qt::Key_Return);
            step = 1;
        } else if (step == 1 && (!box || !box->isVisible())) {
            boxGone = true;
            modalAnswers = modal.isEnabled() && QApplication::activeModalWidget() == &modal;
            modal.Close();
            step = 2;
        }
    });
    checks.start(50);
    // Whatever goes wrong, the test ends: the box and the window are closed from here.
    QTimer::singleShot(10000, [&] {
        if (box)
            box->done(0);
        modal.Close();
    });
    // Blocks until the box has gone and the modal window has closed, so the values checked below
    // are final by then.
    guarded(
        [] { throw Error(QStringLiteral("Cannot create file /run/user/1000/qavelund/1.jpg")); });
    QVERIFY(modalReturned);
    QVERIFY(boxEnabled);
    QVERIFY(boxOnTop);
    QVERIFY(boxGone);
    QVERIFY(modalAnswers);
    QVERIFY(below.isEnabled());
}

void TestPlatform::closeFromTheShowHandlerEndsTheModalShowing() {
    Probe form;
    int closes = 0;
    // The close comes from within the showing, before the modal loop has waited for anything.
    // ShowModal() has to notice it and return; otherwise nothing would end the loop and the test
    // would hang.
    form.onShow([&] { form.Close(); });
    form.onClose([&] { ++closes; });
    form.ShowModal();
    QVERIFY(!form.isVisible());
    QCOMPARE(closes, 1);
}

void TestPlatform::closingTheMainWindowEndsTheProgram() {
    Probe *main = nullptr;
    // createForm() fills the pointer it is given, and that pointer is null again once exec() has
    // returned, so no dangling window is left in main.
    const int code = m_app->exec([&](Application &app) {
        app.createForm(main);
        // Closes through QWidget::close(), the way Qt closes a window for the desktop, and not
        // through the form's own Close().
        QTimer::singleShot(100, [&] { static_cast<QWidget *>(main)->close(); });
    });
    QCOMPARE(code, 0);
    QVERIFY(!main);
}

void TestPlatform::terminateEndsEveryLoopWithoutCloseHandlers() {
    Probe *main = nullptr, *outer = nullptr, *inner = nullptr;
    QStringList returned;
    int closeHandlers = 0;
    bool boxReturned = false;
    // Three loops lie inside each other when the program is told to end at 200 ms: the program's,
    // outer's and inner's. They can unwind just from the inside out, so "inner" is noted before
    // "outer".
    m_app->exec([&](Application &app) {
        app.createForm(main);
        app.createForm(outer);
        app.createForm(inner);
        outer->onClose([&] { ++closeHandlers; });
        inner->onClose([&] { ++closeHandlers; });
        QTimer::singleShot(50, [&] {
            outer->ShowModal();
            returned << "outer";
            // Once the program is ending, a new loop returns at once.
            showMessage(QStringLiteral("late"));
            boxReturned = true;
        });
        // Fires inside outer's loop, so outer's ShowModal() cannot return until this one has.
        QTimer::singleShot(100, [&] {
            inner->ShowModal();
            returned << "inner";
        });
        QTimer::singleShot(200, [&] { Application::instance().terminate(); });
    });
    QCOMPARE(returned, (QStringList{"inner", "outer"}));
    QCOMPARE(closeHandlers, 0);
    QVERIFY(boxReturned);
}

// A signal while a window's maker shows an error box (the program's start-up box): the box goes,
// the main window is never shown and the program ends as its exit does.
void TestPlatform::aTerminateDuringABoxOfTheWindowsBeingMadeStands() {
    m_boxes.reset(); // the box stays up until the terminate
    Probe *main = nullptr;
    bool shown = false;
    QElapsedTimer clock;
    clock.start();
    // The box keeps the making function waiting when the terminate arrives at 200 ms. The request
    // has to end the box and also be remembered, so that exec() does not go on to show the main
    // window once the function returns. The exit code stays 0, as ending this way is no error.
    const int code = m_app->exec([&](Application &app) {
        app.createForm(main);
        main->onShow([&] { shown = true; });
        QTimer::singleShot(200, [] { Application::instance().terminate(); });
        guarded([] { throw Error(QStringLiteral("Cannot create file x.txt")); });
    });
    QCOMPARE(code, 0);
    QVERIFY(!shown);
    QVERIFY2(clock.elapsed() < 10000, "the box did not end on the terminate");
}

void TestPlatform::windowsAreDestroyedInReverseOrder() {
    Probe *a = nullptr, *b = nullptr, *c = nullptr;
    QStringList destroyed;
    m_app->exec([&](Application &app) {
        app.createForm(a);
        app.createForm(b);
        app.createForm(c);
        // Pairs each window with its letter by value, because a, b and c themselves are set to
        // null as the program ends.
        const QList<std::pair<Probe *, QString>> named{{a, "a"}, {b, "b"}, {c, "c"}};
        for (const auto &[form, name] : named)
            QObject::connect(form, &QObject::destroyed, [&, name] { destroyed << name; });
        // Ends the program shortly after it starts. The windows are destroyed before exec()
        // returns, while the list the connected functions write to still exists.
        QTimer::singleShot(50, [] { Application::instance().terminate(); });
    });
    QCOMPARE(destroyed, (QStringList{"c", "b", "a"}));
    QVERIFY(!a && !b && !c);
}

void TestPlatform::anErrorWhileBuildingAWindowExitsWithOne() {
    Probe *first = nullptr;
    bool shown = false;
    // The error comes after the first window has been made but before it is shown. exec() puts the
    // error in a box, destroys the window, sets its pointer to null and returns 1 without running
    // the show handler. The full stop in the expected text is added for the box.
    const int code = m_app->exec([&](Application &app) {
        app.createForm(first);
        first->onShow([&] { shown = true; });
        throw Error(QStringLiteral("Cannot create the browser"));
    });
    QCOMPARE(code, 1);
    QVERIFY(!shown);
    QVERIFY(!first);
    QCOMPARE(m_boxes->texts(), QStringList{"Cannot create the browser."});
}

// The screen's pixel at the middle of a window, read back from the display.
QRgb onScreenAt(const QWidget &window) {
    // Window 0 stands for the whole screen, so the pixel is what the display shows at that place.
    // Grabbing the widget would paint it afresh and prove nothing about the screen.
    const QPoint middle = window.geometry().center();
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, middle.x(), middle.y(), 1, 1)
        .toImage()
        .pixel(0, 0);
}

void TestPlatform::theRestIsMadeWithTheMainWindowOnTheScreen() {
    Probe *main = nullptr, *other = nullptr;
    QRgb seenThen = 0;
    bool shownBefore = false;
    // exec() takes two functions here: the first makes the main window, the second the rest once
    // that window is up. shownBefore proves the order from one side, since other is still null in
    // the show handler; the pixel proves it from the other, since the colour is there before other
    // is made.
    const int code = m_app->exec(
        [&](Application &app) {
            app.createForm(main);
            main->SetColour(qRgb(0x20, 0xb0, 0x40));
            main->onShow([&] { shownBefore = !other; });
        },
        [&](Application &app) {
            seenThen = onScreenAt(*main);
            app.createForm(other);
            // Fires as soon as events are next handled, so the program ends right after the rest
            // has been made.
            QTimer::singleShot(0, [] { Application::instance().terminate(); });
        });
    QCOMPARE(code, 0);
    QVERIFY(shownBefore);
    // The channels are compared one by one, which leaves out the alpha of the grabbed pixel. The
    // three values differ, so swapped channels would be noticed.
    QCOMPARE(qRed(seenThen), 0x20);
    QCOMPARE(qGreen(seenThen), 0xb0);
    QCOMPARE(qBlue(seenThen), 0x40);
    QVERIFY(!main && !other);
}

void TestPlatform::anErrorWhileMakingTheRestExitsWithOne() {
    Probe *main = nullptr, *other = nullptr;
    // The error comes from the second function, when the main window is already up. The result is
    // still exit code 1, one box and both pointers null.
    const int code = m_app->exec([&](Application &app) { app.createForm(main); },
                                 [&](Application &app) {
                                     app.createForm(other);
                                     throw Error(QStringLiteral("Cannot create the reader"));
                                 });
    QCOMPARE(code, 1);
    QVERIFY(!main && !other);
    QCOMPARE(m_boxes->texts(), QStringList{"Cannot create the reader."});
}

void TestPlatform::timerTicksUntilSwitchedOff() {
    PeriodicTimer timer(30);
    QCOMPARE(timer.interval(), 30);
    QVERIFY(!timer.enabled());
    int ticks = 0;
    // The handler switches the timer off from within its own fourth tick. The 150 ms waited
    // afterwards are five intervals, enough for a stray tick to raise the count to 5.
    timer.onTick([&] {
        if (++ticks == 4)
            timer.setEnabled(false);
    });
    timer.setEnabled(true);
    QVERIFY(timer.enabled());
    QTRY_COMPARE(ticks, 4);
    QTest::qWait(150);
    QCOMPARE(ticks, 4);
    QVERIFY(!timer.enabled());
}

// Switched on again while on, the timer keeps its next tick; switched off and on, it starts a
// fresh interval.
void TestPlatform::timerSwitchedOnAgain_data() {
    QTest::addColumn<bool>("offFirst");
    QTest::addColumn<int>("earliest");
    QTest::addColumn<int>("before");
    // The timer of 1000 ms is switched on again at 600 ms. Kept, its tick comes at about 1000, and
    // a restart would put it at 1600, so the limit of 1550 tells the two apart. Switched off
    // first, it must tick no sooner than 600 + 1000 = 1600.
    QTest::newRow("on while on") << false << 1000 << 1550;
    QTest::newRow("off, then on") << true << 1600 << 3000;
}

void TestPlatform::timerSwitchedOnAgain() {
    QFETCH(bool, offFirst);
    QFETCH(int, earliest);
    QFETCH(int, before);
    PeriodicTimer timer(1000);
    QElapsedTimer clock;
    qint64 firstTick = -1;
    timer.onTick([&] {
        if (firstTick < 0)
            firstTick = clock.elapsed();
    });
    clock.start();
    timer.setEnabled(true);
    QTimer::singleShot(600, [&] {
        if (offFirst)
            timer.setEnabled(false);
        timer.setEnabled(true);
    });
    QTRY_VERIFY_WITH_TIMEOUT(firstTick >= 0, 5000);
    // Allows a tick to come up to 5 ms early: 995 passes in the first row and 1595 in the second.
    QVERIFY2(firstTick >= earliest - 5, qPrintable(QString::number(firstTick)));
    QVERIFY2(firstTick < before, qPrintable(QString::number(firstTick)));
}

// The rows fix the rule for the last character: a full stop is added when that character sorts
// after the full stop, and an empty text stays empty. The slash is the next character after it and
// gets one; the hyphen is the one just before it and gets none. Digits, Latin letters and Arabic
// letters all sort after it.
void TestPlatform::errorBoxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("a letter") << "error"
                              << "error.";
    QTest::newRow("a full stop") << "Done."
                                 << "Done.";
    QTest::newRow("a path") << "Cannot create file /run/user/0/qavelund/5.rtf"
                            << "Cannot create file /run/user/0/qavelund/5.rtf.";
    QTest::newRow("a digit") << "Resource trial13"
                             << "Resource trial13.";
    QTest::newRow("a slash sorts after it") << "dir/"
                                            << "dir/.";
    QTest::newRow("a hyphen sorts before it") << "a-"
                                              << "a-";
    QTest::newRow("a closing bracket sorts before it") << "Unknown (.bmp)"
                                                       << "Unknown (.bmp)";
    QTest::newRow("an exclamation mark sorts before it") << "Stop!"
                                                         << "Stop!";
    QTest::newRow("a blank sorts before it") << "word "
                                             << "word ";
    QTest::newRow("an Arabic letter")
        << QString::fromUtf8("ليس هناك نتائج للبحث") << QString::fromUtf8("ليس هناك نتائج للبحث.");
}

void TestPlatform::errorBoxText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    // The leading :: is needed. Inside the class the bare name finds the test slot errorBoxText(),
    // which takes no argument, and hides the function under test.
    QCOMPARE(::errorBoxText(message), shown);
}

void TestPlatform::theGuardShowsTheErrorBoxAndGoesOn_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("our error") << 0 << "Resource image9 not found.";
    // The text is what the exception says of itself, which depends on the standard library in use,
    // with the full stop added.
    QTest::newRow("a standard exception") << 1 << "std::bad_alloc.";
}

void TestPlatform::theGuardShowsTheErrorBoxAndGoesOn() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    // guarded() must return normally whichever kind is thrown; an exception passing through it
    // would end the test here. The bad_alloc is thrown by hand, so no memory has really run out.
    guarded([&] {
        if (kind == 0)
            throw Error(QStringLiteral("Resource image9 not found"));
        throw std::bad_alloc();
    });
    QCOMPARE(m_boxes->seen.size(), 1);
    const gui::Boxes::Box &box = m_boxes->seen.first();
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, QStringLiteral("Qavelund"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, 1);
    QVERIFY(box.onTop);
}

void TestPlatform::plainMessageBox() {
    const QString text = QString::fromUtf8("ليس هناك نتائج للبحث");
    // This text ends in an Arabic letter, which would get a full stop in an error box. A plain
    // message is shown as given and without an icon.
    showMessage(text);
    QCOMPARE(m_boxes->seen.size(), 1);
    QCOMPARE(m_boxes->seen.first().text, text);
    QCOMPARE(m_boxes->seen.first().title, QStringLiteral("Qavelund"));
    QCOMPARE(m_boxes->seen.first().icon, QMessageBox::NoIcon);
    QCOMPARE(m_boxes->seen.first().buttons, 1);
}

void TestPlatform::hotSpotHits_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("hit");
    QTest::newRow("top-left corner") << QPoint(50, 20) << true;
    // The spot begins at (50, 20) and is 40 wide and 30 high, so it covers x from 50 to 89 and y
    // from 20 to 49. The rows outside it lie one dot beyond an edge: x of 49 or 90, y of 19 or 50.
    QTest::newRow("bottom-right corner") << QPoint(89, 49) << true;
    QTest::newRow("middle") << QPoint(70, 35) << true;
    QTest::newRow("left of it") << QPoint(49, 30) << false;
    QTest::newRow("right of it") << QPoint(90, 30) << false;
    QTest::newRow("above it") << QPoint(60, 19) << false;
    QTest::newRow("below it") << QPoint(60, 50) << false;
}

void TestPlatform::hotSpotHits() {
    QFETCH(QPoint, at);
    QFETCH(bool, hit);
    Probe form;
    // The form is the spot's parent and deletes it, so the plain pointer must not be used after
    // the form has gone.
    auto *spot = new HotSpot(&form, {50, 20, 40, 30}, QStringLiteral("close"));
    int clicks = 0;
    spot->onClick([&] { ++clicks; });
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    gui::click(&form, at);
    QCOMPARE(clicks, hit ? 1 : 0);
    QCOMPARE(spot->accessibleName(), QStringLiteral("close"));
    // The spot can be reached with the Tab key, while a click on it does not take the focus from
    // another widget.
    QCOMPARE(spot->focusPolicy(), Qt::TabFocus);
}

void TestPlatform::aHiddenHotSpotTakesNothing() {
    Probe form;
    auto *spot = new HotSpot(&form, {50, 20, 40, 30}, QStringLiteral("site"));
    int events = 0;
    spot->onClick([&] { ++events; });
    spot->onMouseMove([&] { ++events; });
    spot->hide();
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // (60, 30) lies inside the spot's rectangle, so the spot would get both the move and the click
    // if it were not hidden.
    gui::move(&form, {60, 30});
    gui::click(&form, {60, 30});
    QCOMPARE(events, 0);
}

void TestPlatform::pressInsideReleaseOutsideIsNoClick() {
    Probe form;
    auto *spot = new HotSpot(&form, {50, 20, 40, 30}, QStringLiteral("close"));
    int clicks = 0;
    spot->onClick([&] { ++clicks; });
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Press and release go to the window, not to the spot, so Qt passes them on as it does for a
    // real mouse. Qt sends the release to the widget that took the press, so the spot itself must
    // see that (150, 30) is outside it.
    QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, {60, 30});
    QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, {150, 30});
    QCOMPARE(clicks, 0);
}

// Moving straight from one hot-spot onto its neighbour gives a leave for the first, then a move
// over the second.
void TestPlatform::hotSpotMoveAndLeave() {
    Probe form;
    auto *a = new HotSpot(&form, {10, 10, 20, 20}, QStringLiteral("a"));
    // The first spot ends at x = 29 and this one begins at x = 30, so there is no gap where the
    // form itself would get the pointer in between.
    auto *b = new HotSpot(&form, {30, 10, 20, 20}, QStringLiteral("b"));
    QStringList events;
    a->onMouseMove([&] { events << "move a"; });
    a->onMouseLeave([&] { events << "leave a"; });
    b->onMouseMove([&] { events << "move b"; });
    b->onMouseLeave([&] { events << "leave b"; });
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Starts from a point outside both spots, so the first recorded event cannot depend on where
    // an earlier test left the pointer.
    gui::move(&form, {100, 80});
    gui::move(&form, {20, 20});
    gui::move(&form, {35, 20});
    gui::move(&form, {100, 80});
    // Waits for four events, as a leave may be delivered a little after the move that caused it.
    // The exact order is compared afterwards.
    QTRY_COMPARE(events.size(), 4);
    QCOMPARE(events, (QStringList{"move a", "leave a", "move b", "leave b"}));
}

void TestPlatform::pictureDrawsUnscaledAtTheTopLeft() {
    QTemporaryDir dir;
    Probe form;
    // A blue ground makes it visible where the picture ends, as the picture itself is red.
    form.SetColour(qRgb(0, 0, 255));
    auto *picture = new Picture(&form);
    picture->setGeometry(0, 0, 200, 100);
    picture->LoadFromFile(writeFile(dir, "p.jpg", jpeg({30, 20}, Qt::red)));
    QCOMPARE(picture->size(), QSize(200, 100));
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage shot = form.grab().toImage();
    QVERIFY(qRed(shot.pixel(0, 0)) > 240 && qBlue(shot.pixel(0, 0)) < 20);
    // The picture is 30 by 20, so (29, 19) is its last pixel. (30, 5) and (5, 20) are the first
    // beyond its right and lower edges, and there the form's blue must be untouched although the
    // widget is 200 by 100.
    QVERIFY(qRed(shot.pixel(29, 19)) > 240);
    QCOMPARE(shot.pixel(30, 5), qRgb(0, 0, 255));
    QCOMPARE(shot.pixel(5, 20), qRgb(0, 0, 255));

    // With the automatic size on, loading sets the widget to the picture's size; before, it kept
    // the 200 by 100 it was given. The second name also shows that the ending .JPEG is accepted in
    // capitals.
    picture->setAutoSize(true);
    picture->LoadFromFile(writeFile(dir, "q.JPEG", jpeg({64, 48}, Qt::green)));
    QCOMPARE(picture->size(), QSize(64, 48));
    QCOMPARE(picture->pixmap().size(), QSize(64, 48));
}

void TestPlatform::pictureErrors_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "e.jpg" << QByteArray() << "JPEG error #1";
    QTest::newRow("not a JPEG") << "t.jpg" << QByteArray("plain text") << "JPEG error #2";
    QTest::newRow("a PNG named .jpg")
        << "p.jpg" << QByteArray("\x89PNG\r\n\x1a\n") << "JPEG error #2";
    // The length 11 has to be given, because the bytes contain a zero, where a plain string would
    // end. The data begins as a JPEG does, so it gets past the check behind error #2 and fails
    // later, with #3.
    QTest::newRow("damaged") << "d.jpg" << QByteArray("\xff\xd8\xff\x00garbage", 11)
                             << "JPEG error #3";
    // The bytes are a proper JPEG, so it is the name's extension alone that is refused.
    QTest::newRow("unknown extension")
        << "x.bmp" << jpeg({4, 4}, Qt::red) << "Unknown picture file extension (.bmp)";
}

void TestPlatform::pictureErrors() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    Probe form;
    auto *picture = new Picture(&form);
    picture->LoadFromFile(writeFile(dir, "good.jpg", jpeg({8, 8}, Qt::red)));
    // The key changes when the pixmap is replaced or altered. Finding it the same after each
    // failed load proves that the good picture is still in place and was not cleared first.
    const qint64 before = picture->pixmap().cacheKey();
    QCOMPARE(raised([&] { picture->LoadFromFile(writeFile(dir, name, bytes)); }), message);
    QCOMPARE(picture->pixmap().cacheKey(), before);
    // The same bytes given as they were read from the file of that name.
    QCOMPARE(raised([&] { picture->LoadFromData(bytes, name); }), message);
    QCOMPARE(picture->pixmap().cacheKey(), before);
    QCOMPARE(raised([&] { picture->LoadFromFile(dir.filePath("missing.jpg")); }),
             QStringLiteral("Cannot open file ") + dir.filePath("missing.jpg"));
}

void TestPlatform::pictureLetGo_data() {
    QTest::addColumn<bool>("keepsFile");
    QTest::newRow("keeping its file") << true;
    QTest::newRow("not keeping it") << false;
}

// A picture that keeps its file drops its pixels on letGo() and draws the same picture again
// when next painted; one that does not keep its file keeps its pixels. A picture loaded after
// letGo() is the one drawn.
void TestPlatform::pictureLetGo() {
    QFETCH(bool, keepsFile);
    QTemporaryDir dir;
    Probe form;
    form.SetColour(qRgb(0, 0, 255));
    auto *picture = new Picture(&form);
    picture->setGeometry(0, 0, 40, 30);
    picture->setKeepsFile(keepsFile);
    picture->LoadFromFile(writeFile(dir, "r.jpg", jpeg({30, 20}, Qt::red)));
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    picture->letGo();
    // With the file kept, the pixels are gone and the pixmap is null; without it, nothing has been
    // dropped.
    QCOMPARE(picture->pixmap().isNull(), keepsFile);
    // Grabbing the form paints it, and that brings back a picture that was let go. Its size is
    // therefore 30 by 20 again below in both rows.
    QImage shot = form.grab().toImage();
    QVERIFY(qRed(shot.pixel(29, 19)) > 240 && qBlue(shot.pixel(29, 19)) < 20);
    QCOMPARE(shot.pixel(30, 5), qRgb(0, 0, 255));
    QCOMPARE(picture->pixmap().size(), QSize(30, 20));

    // Lets go once more and loads another file before anything is painted. The next painting must
    // show the green picture and not bring back the red one.
    picture->letGo();
    picture->LoadFromFile(writeFile(dir, "g.jpg", jpeg({30, 20}, Qt::green)));
    shot = form.grab().toImage();
    QVERIFY(qGreen(shot.pixel(5, 5)) > 200 && qRed(shot.pixel(5, 5)) < 40);
}

void TestPlatform::pictureClick() {
    Probe form;
    auto *picture = new Picture(&form);
    picture->setGeometry(0, 0, 150, 80);
    int clicks = 0;
    picture->onClick([&] { ++clicks; });
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // (149, 79) is the last dot of the 150 by 80 area, and the next two clicks fall just past its
    // right and lower edges. No picture is loaded, so the whole area takes clicks even when empty.
    gui::click(&form, {149, 79});
    QCOMPARE(clicks, 1);
    gui::click(&form, {150, 50});
    gui::click(&form, {50, 80});
    QCOMPARE(clicks, 1);
}

// Rows stand in the order they were added, each of the list's row height; adding selects none
// and runs no click.
void TestPlatform::listRowsInTheOrderAdded() {
    Probe form;
    auto *list = new ListBox(&form, 13);
    list->setGeometry(0, 0, 200, 100);
    int clicks = 0;
    list->onClick([&] { ++clicks; });
    for (int i = 0; i < 2000; ++i)
        list->Add(QString::number(i));
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(list->count(), 2000);
    // Looks at both ends and the middle. A list sorted by text would put 10 before 2, so the later
    // rows would not hold their own numbers.
    for (int row : {0, 1, 999, 1999}) {
        QCOMPARE(list->item(row)->text(), QString::number(row));
        QCOMPARE(list->visualItemRect(list->item(row)).height(), 13);
    }
    QCOMPARE(list->ItemIndex(), -1);
    QCOMPARE(clicks, 0);
}

void TestPlatform::selectOrMarkARow_data() {
    QTest::addColumn<bool>("asTheUser");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("clicks");
    // SelectRow() runs the click handler as a user's choice would, while MarkRow() just moves the
    // selection. In the last row, 9 is past the rows 0 to 2, which leaves none selected: -1.
    QTest::newRow("selected as the user: the click runs") << true << 2 << 2 << 1;
    QTest::newRow("marked: nothing runs") << false << 2 << 2 << 0;
    QTest::newRow("marked past the end: none selected") << false << 9 << -1 << 0;
}

void TestPlatform::selectOrMarkARow() {
    QFETCH(bool, asTheUser);
    QFETCH(int, row);
    QFETCH(int, selected);
    QFETCH(int, clicks);
    Probe form;
    auto *list = new ListBox(&form, 13);
    for (int i = 0; i < 3; ++i)
        list->Add(QString::number(i));
    int ran = 0;
    list->onClick([&] { ++ran; });
    if (asTheUser)
        list->SelectRow(row);
    else
        list->MarkRow(row);
    QCOMPARE(list->ItemIndex(), selected);
    QCOMPARE(ran, clicks);
}

// The signal's argument reaches the handler, and the handler's error the error box.
void TestPlatform::aSignalReachesItsHandlerThroughTheGuard() {
    QWidget sender;
    QPoint got;
    connectGuarded(&sender, &QWidget::customContextMenuRequested, &sender, [&](QPoint at) {
        got = at;
        throw Error(QStringLiteral("Cannot open file x"));
    });
    // The signal is emitted by hand, so the widget need not be shown. The handler runs within this
    // line, and its error must be caught in the guard: Qt does not support exceptions that leave a
    // handler called by a signal.
    emit sender.customContextMenuRequested(QPoint(3, 4));
    QCOMPARE(got, QPoint(3, 4));
    QCOMPARE(m_boxes->seen.size(), 1);
    QCOMPARE(m_boxes->seen.first().text, QStringLiteral("Cannot open file x."));
}

void TestPlatform::minimiseAndRestoreTheWholeProgram() {
    Probe *a = nullptr, *b = nullptr, *hidden = nullptr;
    QList<bool> minimised, restored;
    m_app->exec([&](Application &app) {
        app.createForm(a);
        app.createForm(b);
        app.createForm(hidden);
        QTimer::singleShot(100, [&] {
            b->Show();
            Application::instance().minimise();
            // Read at once, with no events handled in between, so minimise() has to act before it
            // returns. The third value shows that a window that was hidden is not brought up by
            // it.
            minimised = {a->isMinimized(), b->isMinimized(), hidden->isVisible()};
            // The desktop gives back one of them: the others follow.
            b->showNormal();
            // Read straight after the one window came back, so the others must have followed
            // within that call. The hidden one is still hidden.
            restored = {a->isMinimized(), b->isMinimized(), a->isVisible(), b->isVisible(),
                        hidden->isVisible()};
            Application::instance().terminate();
        });
    });
    QCOMPARE(minimised, (QList<bool>{true, true, false}));
    QCOMPARE(restored, (QList<bool>{false, false, true, true, false}));
}

// Closed from the desktop while the program is put away, a window stays closed when the program
// comes back, and its next showing is a normal one.
void TestPlatform::aWindowClosedWhileMinimisedStaysClosed() {
    Probe *a = nullptr, *b = nullptr;
    QList<bool> afterRestore, shownAgain;
    m_app->exec([&](Application &app) {
        app.createForm(a);
        app.createForm(b);
        QTimer::singleShot(100, [&] {
            // Set up before ShowModal() blocks, so it fires inside that loop. Closing b while it
            // is minimised must still end the modal showing; otherwise the lines after it would
            // not be reached.
            QTimer::singleShot(100, [&] {
                Application::instance().minimise();
                static_cast<QWidget *>(b)->close();
            });
            b->ShowModal();
            a->showNormal();
            // Once a comes back the program restores what it put away, and b must no longer be
            // among it.
            afterRestore = {a->isVisible(), a->isMinimized(), b->isVisible()};
            b->Show();
            // The window was minimised when it was closed. That state must not remain, or this
            // showing would put it on the taskbar again.
            shownAgain = {b->isVisible(), b->isMinimized()};
            Application::instance().terminate();
        });
    });
    QCOMPARE(afterRestore, (QList<bool>{true, false, false}));
    QCOMPARE(shownAgain, (QList<bool>{true, false}));
}

// Whichever window the desktop gives back and raises, the windows shown modally come back above
// it, the innermost uppermost.
void TestPlatform::restoredTheModalWindowsAreOnTop() {
    Probe *main = nullptr, *outer = nullptr, *inner = nullptr;
    QString onTop;
    m_app->exec([&](Application &app) {
        app.createForm(main);
        app.createForm(outer);
        app.createForm(inner);
        // The name is how the check below recognises the window, since topLevelAt() returns just
        // some widget. The three windows have the same size and are centred, so they cover each
        // other and the middle of main is also the middle of inner.
        inner->setObjectName(QStringLiteral("inner"));
        QTimer::singleShot(100, [&] { outer->ShowModal(); });
        QTimer::singleShot(200, [&] { inner->ShowModal(); });
        QTimer::singleShot(400, [&] {
            Application::instance().minimise();
            // Plays the desktop's part in the least favourable order: main is raised first and
            // then given back, so the modal windows must be put above it again.
            main->raise();
            main->showNormal();
        });
        // Comes 200 ms after the restore, to let the new stacking reach the screen before it is
        // asked which window is uppermost.
        QTimer::singleShot(600, [&] {
            if (QWidget *w = QApplication::topLevelAt(main->geometry().center()))
                onTop = w->objectName();
            Application::instance().terminate();
        });
    });
    QCOMPARE(onTop, QStringLiteral("inner"));
}

// The desktop gives back one window of the minimised program, and the program the others; that
// window closed and shown again starts as a normal window, not on the taskbar.
void TestPlatform::aWindowGivenBackByTheDesktopStartsNormallyWhenShownAgain() {
    Probe *main = nullptr, *reader = nullptr;
    bool givenBack = false;
    std::uint32_t start = 0;
    m_app->exec([&](Application &app) {
        app.createForm(main);
        app.createForm(reader);
        QTimer::singleShot(100, [&] {
            reader->Show();
            Application::instance().minimise();
            // Changes the state on the X side alone, without telling Qt, as a window manager does.
            // The program can learn of it just through the event that the server sends.
            wm::giveState(reader, wm::normal);
            // Handles events while it waits, so Qt can take in the change and the program can
            // bring main back in turn. It gives up after 5 seconds, and givenBack is then false.
            givenBack = QTest::qWaitFor(
                [&] { return !reader->isMinimized() && !main->isMinimized(); }, 5000);
            reader->Close();
            reader->Show();
            // Read after the second showing, when the hints say how the window asked to start. A
            // minimised state left over from before would show up here as a value other than
            // normal.
            start = wm::startState(reader);
            Application::instance().terminate();
        });
    });
    QVERIFY(givenBack);
    QCOMPARE(start, wm::normal);
}

// Makes one QApplication for the whole run and calls the test slots in the order they are
// declared, which is why init() and cleanup() have to leave nothing behind between them.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
