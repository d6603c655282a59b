// SPDX-License-Identifier: MIT
// The windows by the keyboard alone: the Tab order over each window's controls and hot-spots,
// the focus mark, Enter and Space pressing the focused hot-spot (the reader's print among
// them), Escape closing the reader, the search and an info page, the menu's arrow keys, and the
// menu's hidden controls never reached. The suite runs with CUPS pointed at a scheduler that
// does not exist, so a print says there is no printer and nothing reaches a queue.

#include "gui/gui.h"
#include "platform/browser.h"
#include "platform/edit.h"
#include "platform/hotspot.h"
#include "windows/book.h"
#include "windows/html.h"
#include "windows/main.h"
#include "windows/search.h"
#include "windows/windowset.h"

#include <QPrinterInfo>
#include <optional>

Q_DECLARE_METATYPE(const layout::Window *)

namespace {

SkinnedForm *formOf(const layout::Window *w) {
    for (SkinnedForm *f : {static_cast<SkinnedForm *>(mainf), static_cast<SkinnedForm *>(bookf),
                           static_cast<SkinnedForm *>(searchf), static_cast<SkinnedForm *>(htmlf)}) {
        if (f->objectName() == QLatin1String(w->object))
            return f;
    }
    return nullptr;
}

// The window's own control (or hot-spot) that holds the keyboard focus, or whose part does.
QString focused(const QWidget *window) {
    const QWidget *w = QApplication::focusWidget();
    while (w && w->parentWidget() != window)
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}

// A key as the display delivers it: to the window, which hands it to its focused control.
void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

QStringList walk(QWidget *window, int steps, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QStringList seen;
    for (int i = 0; i < steps; ++i) {
        press(window, key, modifiers);
        seen << focused(window);
    }
    return seen;
}

const QColor markColour(255, 200, 0);

// the box's words, then the spooler library's reason
const QString noPrinter =
    QStringLiteral("There is no default printer currently selected: No default destination.");

} // namespace

class TestKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tabOrder_data();
    void tabOrder();
    void theFocusedHotSpotIsMarked();
    void theMenusHiddenControlsAreNeverReached_data();
    void theMenusHiddenControlsAreNeverReached();
    void theMenusArrowKeys();
    void enterAndSpaceOpenTheReaderFromTheMenu_data();
    void enterAndSpaceOpenTheReaderFromTheMenu();
    void enterAndSpacePrintFromTheReader_data();
    void enterAndSpacePrintFromTheReader();
    void enterInTheFindBoxStillFinds();
    void escapeCloses_data();
    void escapeCloses();
    void escapeLeavesTheMenuAlone();

private:
    void showUp(SkinnedForm *form);

    std::optional<gui::Session> m_session;
};

void TestKeys::initTestCase() {
    QVERIFY(QPrinterInfo::defaultPrinter().isNull());
}

void TestKeys::init() {
    m_session.emplace();
    createWindows(m_session->app);
}

void TestKeys::cleanup() {
    m_session.reset();
}

void TestKeys::showUp(SkinnedForm *form) {
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(form));
}

void TestKeys::tabOrder_data() {
    QTest::addColumn<const layout::Window *>("window");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("order"); // Tab after Tab from the first, back to it
    QTest::newRow("menu") << &layout::mainMenu << "Label4"
                          << QStringList{"Label5", "Label6", "Label7", "Label8", "Label11",
                                         "Label9", "Label10", "Label4"};
    QTest::newRow("reader") << &layout::book << "RichEdit1"
                            << QStringList{"Edit1",  "CheckBox1", "CheckBox2", "Label1",
                                           "Label2", "Label4",    "Label8",    "Label3",
                                           "Label5", "ListBox1",  "RichEdit1"};
    QTest::newRow("search") << &layout::search << "Edit1"
                            << QStringList{"ListBox1", "CheckBox1", "CheckBox2", "Label1",
                                           "Label2",   "Label4",    "Edit1"};
    // With no page navigated to, the browser takes no focus.
    QTest::newRow("info page") << &layout::html << "Label1"
                               << QStringList{"Label2", "Label3", "Label1"};
}

void TestKeys::tabOrder() {
    QFETCH(const layout::Window *, window);
    QFETCH(QString, first);
    QFETCH(QStringList, order);
    SkinnedForm *form = formOf(window);
    showUp(form);
    QCOMPARE(focused(form), first);
    QCOMPARE(walk(form, int(order.size()), Qt::Key_Tab), order);
    QStringList back(order.rbegin() + 1, order.rend());
    back << order.last();
    QCOMPARE(walk(form, int(order.size()), Qt::Key_Backtab, Qt::ShiftModifier), back);
}

void TestKeys::theFocusedHotSpotIsMarked() {
    showUp(mainf);
    HotSpot *spot = mainf->hotSpot("Label5");
    const QPoint edge(spot->geometry().left() + 1, spot->geometry().center().y());
    QVERIFY(mainf->grab().toImage().pixelColor(edge) != markColour);
    press(mainf, Qt::Key_Tab);
    QCOMPARE(focused(mainf), "Label5");
    QCOMPARE(mainf->grab().toImage().pixelColor(edge), markColour);
    // Only the focused one carries the mark.
    const QRect other = mainf->hotSpot("Label4")->geometry();
    QVERIFY(mainf->grab().toImage().pixelColor(other.left() + 1, other.center().y()) !=
            markColour);
}

void TestKeys::theMenusHiddenControlsAreNeverReached_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
    QTest::newRow("down") << int(Qt::Key_Down) << 0;
    QTest::newRow("up") << int(Qt::Key_Up) << 0;
}

void TestKeys::theMenusHiddenControlsAreNeverReached() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    showUp(mainf);
    const QStringList seen =
        walk(mainf, 20, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!seen.contains("Label1"));
    QVERIFY(!seen.contains("Button1"));
    // Every visible button is reached.
    for (const char *name : {"Label4", "Label5", "Label6", "Label7", "Label8", "Label9",
                             "Label10", "Label11"})
        QVERIFY2(seen.contains(QLatin1String(name)), name);
}

void TestKeys::theMenusArrowKeys() {
    showUp(mainf);
    QCOMPARE(walk(mainf, 3, Qt::Key_Down), (QStringList{"Label5", "Label6", "Label7"}));
    QCOMPARE(walk(mainf, 2, Qt::Key_Up), (QStringList{"Label6", "Label5"}));
    // Read from the right, left is onward.
    QCOMPARE(walk(mainf, 1, Qt::Key_Left), QStringList{"Label6"});
    QCOMPARE(walk(mainf, 1, Qt::Key_Right), QStringList{"Label5"});
}

void TestKeys::enterAndSpaceOpenTheReaderFromTheMenu_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestKeys::enterAndSpaceOpenTheReaderFromTheMenu() {
    QFETCH(int, key);
    showUp(mainf);
    QCOMPARE(focused(mainf), "Label4");
    bool opened = false;
    gui::whenModal(bookf, [&] {
        opened = true;
        bookf->Close();
    });
    press(mainf, Qt::Key(key));
    QTRY_VERIFY_WITH_TIMEOUT(opened, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!bookf->isVisible(), 10000);
    QVERIFY(m_session->boxes.seen.isEmpty());
}

void TestKeys::enterAndSpacePrintFromTheReader_data() {
    enterAndSpaceOpenTheReaderFromTheMenu_data();
}

// The print button pressed from the keyboard prints (here: says there is no printer); Enter on
// it is not the find's Enter.
void TestKeys::enterAndSpacePrintFromTheReader() {
    QFETCH(int, key);
    showUp(bookf);
    bookf->hotSpot("Label5")->setFocus(Qt::TabFocusReason);
    press(bookf, Qt::Key(key));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->boxes.texts(), QStringList{noPrinter}, 10000);
    QTest::qWait(200);
    QCOMPARE(m_session->boxes.texts(), QStringList{noPrinter});
}

void TestKeys::enterInTheFindBoxStillFinds() {
    showUp(bookf);
    bookf->Edit1->setFocus(Qt::TabFocusReason);
    bookf->Edit1->SetText(QStringLiteral("لا يرد هذا في أي فصل"));
    press(bookf, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(m_session->boxes.texts(), QStringList{noSearchResults()}, 10000);
}

void TestKeys::escapeCloses_data() {
    QTest::addColumn<QString>("opener");
    QTest::addColumn<const layout::Window *>("window");
    QTest::addColumn<QString>("first"); // what has the focus as the window opens
    QTest::newRow("the reader") << "Label4" << &layout::book << "RichEdit1";
    QTest::newRow("the search") << "Label5" << &layout::search << "Edit1";
    QTest::newRow("an info page") << "Label6" << &layout::html << "WebBrowser1";
}

// Opened from the menu by the keyboard, left by Escape, and the focus is back on the menu.
void TestKeys::escapeCloses() {
    QFETCH(QString, opener);
    QFETCH(const layout::Window *, window);
    QFETCH(QString, first);
    SkinnedForm *form = formOf(window);
    showUp(mainf);
    mainf->hotSpot(opener.toLatin1().constData())->setFocus(Qt::TabFocusReason);
    bool wasUp = false;
    QString focusAtOpening;
    gui::whenModal(form, [&] {
        wasUp = QTest::qWaitForWindowActive(form);
        focusAtOpening = focused(form);
        press(form, Qt::Key_Escape);
    });
    press(mainf, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(wasUp, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 10000);
    QCOMPARE(focusAtOpening, first);
    QVERIFY(m_session->boxes.seen.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget *>(mainf), 5000);
    QCOMPARE(focused(mainf), opener);
}

void TestKeys::escapeLeavesTheMenuAlone() {
    showUp(mainf);
    press(mainf, Qt::Key_Escape);
    QTest::qWait(200);
    QVERIFY(mainf->isVisible());
    QCOMPARE(focused(mainf), "Label4");
}

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
