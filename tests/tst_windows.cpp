// SPDX-License-Identifier: MIT
// The program's windows on screen: their skin (size, place, colour, picture, hot-spots, cursor),
// a background that cannot be staged, the reader's chapter list at creation, and the main
// menu's show handler and dispatch.

#include "content/package.h"
#include "content/staging.h"
#include "gui/gui.h"
#include "platform/application.h"
#include "platform/browser.h"
#include "platform/hotspot.h"
#include "platform/listbox.h"
#include "platform/picture.h"
#include "support/openedurls.h"
#include "support/screen.h"
#include "windows/book.h"
#include "windows/html.h"
#include "windows/main.h"
#include "windows/search.h"
#include "windows/splash.h"
#include "windows/windowset.h"
#include "windows/work.h"

#include <QAccessible>
#include <optional>

// Qt Test keeps table columns as metatypes, so the layout pointer has to be declared as one before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(const layout::Window *)

namespace {

// Looks a form up by its Qt object name. Each global is dereferenced until one matches, so
// createWindows must have run first. Form1 is not among the candidates, and an unknown name gives
// nullptr.
SkinnedForm *window(const QString &name) {
    for (SkinnedForm *f : {static_cast<SkinnedForm *>(splashf), static_cast<SkinnedForm *>(mainf),
                           static_cast<SkinnedForm *>(bookf), static_cast<SkinnedForm *>(searchf),
                           static_cast<SkinnedForm *>(htmlf)}) {
        if (f->objectName() == name)
            return f;
    }
    return nullptr;
}

// Goes from a layout to its live form. It works because the layout's object string and the form's
// objectName are the same text.
SkinnedForm *window(const layout::Window *w) {
    return window(QString::fromLatin1(w->object));
}

// Decodes the packaged picture directly, without staging it to disk, so a test has an independent
// image to compare with what the window draws.
QImage blobPicture(const layout::Window *w) {
    return QImage::fromData(lookupBlob(QStringLiteral("jpg"), QString::fromLatin1(w->picture)),
                            "jpeg");
}

// The cast makes the call go to Form's own Show instead of QWidget::show. It is unchecked, so w
// must really be a Form. A failed QVERIFY returns only from this helper: the test is marked as
// failed, but the caller carries on.
void showAndWait(QWidget *w) {
    static_cast<Form *>(w)->Show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

} // namespace

// Every test function, and every row of a data table, runs between its own init and cleanup and so
// gets a new session with its own scratch directory and message-box record. The windows are not
// created by init: a test calls start() itself, which leaves room to block a file or inspect the
// scratch directory before creation. After that the tests reach the forms through the global
// pointers or window(), show them, send input and read the state back.
class TestWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void skin_data();
    void skin();
    void aBackgroundThatCannotBeStaged_data();
    void aBackgroundThatCannotBeStaged();
    void aLaterFailureKeepsTheEarlierPicture();
    void hotSpotHits_data();
    void hotSpotHits();
    void theHandCursor();
    void dragByThePicture_data();
    void dragByThePicture();
    void accessibleControls();

    void theReaderFillsItsChapterListAtCreation();
    void aFailureAtTheReadersCreationIsShownAndStartUpGoesOn();
    void theMenuShow_data();
    void theMenuShow();
    void theMenuOpensItsTargets_data();
    void theMenuOpensItsTargets();
    void openingTargetsAgainReturnsToTheSameMenu();
    void aVisibleReaderCannotBeOpenedFromTheMenu();
    void minimiseHotSpots_data();
    void minimiseHotSpots();
    void theHiddenLinkOpensThePublishersSite();

private:
    // Creates the windows inside the current session. It is separate from init because the tests
    // of the reader's creation need to act between the two.
    void start();

    // Optional, so that one TestWindows object can build and destroy a session for each run. It is
    // empty outside the span from init to cleanup.
    std::optional<gui::Session> m_session;
};

void TestWindows::init() {
    m_session.emplace();
}

void TestWindows::start() {
    createWindows(m_session->app);
}

// Qt Test also calls this after a check has made the test return early, so a failed row does not
// hand its session to the next one.
void TestWindows::cleanup() {
    m_session.reset();
}

// One row per entry of layout::windowsByPicture, named after the window's object. The staging
// failure test reuses the same rows.
void TestWindows::skin_data() {
    QTest::addColumn<const layout::Window *>("layout");
    for (const layout::Window *w : layout::windowsByPicture)
        QTest::newRow(w->object) << w;
}

// Compares a shown window with its layout entry in three passes: the frame and position, the
// picture and the pixels really drawn, then the hot-spots with their accessible names.
void TestWindows::skin() {
    QFETCH(const layout::Window *, layout);
    start();
    SkinnedForm *form = window(layout);
    QVERIFY(form);
    showAndWait(form);
    QVERIFY(m_session->boxes.seen.isEmpty());

    QVERIFY(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint), layout->stayOnTop);
    QCOMPARE(form->windowTitle(), QStringLiteral("Qavelund"));
    QCOMPARE(form->size(), layout->shownSize);
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    // The window system may place the window a little after it is exposed, so the position is
    // polled instead of read once.
    QTRY_COMPARE(form->pos(), support::centred(layout->shownSize));
    // The layout colour carries no alpha, while rgb() returns an opaque value. A colour of
    // 0x102030 is therefore compared as 0xff102030.
    QCOMPARE(form->palette().color(QPalette::Window).rgb(), 0xff000000 | layout->colour);

    QCOMPARE(form->Image1->pos(), QPoint(0, 0));
    // With pictureFills the picture control covers the whole window, but the pixmap inside keeps
    // its own size, as the next check shows.
    QCOMPARE(form->Image1->size(), layout->pictureFills ? layout->shownSize : layout->pictureSize);
    QCOMPARE(form->Image1->pixmap().size(), layout->pictureSize);
    // The staged file serves only for loading and must be gone once the window is on screen.
    QVERIFY(!QFile::exists(m_session->scratch.path(staged::picture(layout->picture).file)));

    // The picture unscaled from the top-left corner, the window's colour where it ends.
    const QImage shot = form->grab().toImage();
    const QImage picture = blobPicture(layout);
    // The last point is the picture's bottom-right pixel, which would shift if the picture were
    // scaled or offset. For the menu's 640 by 480 picture the points are (3, 3), (320, 40) and
    // (639, 479).
    for (QPoint p : {QPoint(3, 3), QPoint(layout->pictureSize.width() / 2, 40),
                     QPoint(layout->pictureSize.width() - 1, layout->pictureSize.height() - 1)})
        QCOMPARE(shot.pixel(p), picture.pixel(p));
    // A strip of window colour exists only where the window is larger than its picture, so each
    // direction is tested on its own.
    if (layout->pictureSize.width() < layout->shownSize.width())
        QCOMPARE(shot.pixel(layout->shownSize.width() - 1, 10), 0xff000000 | layout->colour);
    if (layout->pictureSize.height() < layout->shownSize.height())
        QCOMPARE(shot.pixel(10, layout->shownSize.height() - 1), 0xff000000 | layout->colour);

    const QList<HotSpot *> spots = form->findChildren<HotSpot *>();
    // The loop below looks spots up by name and would not notice an extra one, so the count is
    // compared first. The cast gives both sides the same type, which QCOMPARE needs.
    QCOMPARE(spots.size(), qsizetype(layout->hotSpots.size()));
    for (const layout::HotSpot &spot : layout->hotSpots) {
        HotSpot *h = form->hotSpot(spot.name);
        QCOMPARE(h->geometry(), spot.rect);
        // A spot that is offered starts hidden even when its layout says visible: visible true and
        // offered true must give false here.
        QCOMPARE(h->isVisibleTo(form), spot.visible && !spot.offered);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(h);
        QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8(spot.caption));
        QCOMPARE(a->role(), QAccessible::Button);
    }
}

void TestWindows::aBackgroundThatCannotBeStaged_data() {
    skin_data();
}

// The error box, then the window shows its colour and its hot-spots work; the next showing
// tries the picture again.
void TestWindows::aBackgroundThatCannotBeStaged() {
    QFETCH(const layout::Window *, layout);
    start();
    SkinnedForm *form = window(layout);
    // Blocked after creation and before the first showing, so the failure falls on the background
    // alone.
    m_session->scratch.block(staged::picture(layout->picture).file);
    showAndWait(form);
    QCOMPARE(m_session->boxes.texts(),
             QStringList{"Cannot create file " + m_session->scratch.path(staged::picture(layout->picture).file) + "."});
    QCOMPARE(m_session->boxes.seen.first().icon, QMessageBox::Critical);
    QCOMPARE(form->size(), layout->shownSize);
    QTRY_COMPARE(form->pos(), support::centred(layout->shownSize));
    // No earlier showing has loaded a picture, so there is nothing to fall back on and the pixmap
    // stays null.
    QVERIFY(form->Image1->pixmap().isNull());
    QCOMPARE(form->grab().toImage().pixel(20, 20), 0xff000000 | layout->colour);

    if (!layout->hotSpots.empty()) {
        HotSpot *first = form->hotSpot(layout->hotSpots.front().name);
        int clicks = 0;
        first->onClick([&] { ++clicks; });
        // The click is sent to the form at the spot's centre, so it also proves that the spot is
        // still found under the pointer after the failure.
        gui::click(form, first->geometry().center());
        QCOMPARE(clicks, 1);
    }

    form->hide();
    m_session->scratch.unblock(staged::picture(layout->picture).file);
    showAndWait(form);
    QCOMPARE(form->Image1->pixmap().size(), layout->pictureSize);
    // Still the one box from the first showing: the second attempt succeeded without a message.
    QCOMPARE(m_session->boxes.seen.size(), 1);
}

// A pixmap's cacheKey identifies its contents, so an unchanged key shows that the failed second
// load did not replace or clear the picture. The single message box shows that the second showing
// did try to load it.
void TestWindows::aLaterFailureKeepsTheEarlierPicture() {
    start();
    showAndWait(searchf);
    const qint64 first = searchf->Image1->pixmap().cacheKey();
    searchf->hide();
    m_session->scratch.block(QStringLiteral("3.jpg"));
    showAndWait(searchf);
    QCOMPARE(m_session->boxes.seen.size(), 1);
    QCOMPARE(searchf->Image1->pixmap().cacheKey(), first);
}

// Points are in window coordinates and an empty hit means that nothing may react. Most rows sit on
// an edge, because both corners of a rectangle are inclusive: Label4 covers columns 496 to 624 and
// rows 56 to 104, so 625 and 105 are the first misses.
void TestWindows::hotSpotHits_data() {
    QTest::addColumn<const layout::Window *>("layout");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("hit");
    const auto *menu = &layout::mainMenu;
    QTest::newRow("menu: Label4, top-left corner") << menu << QPoint(496, 56) << "Label4";
    QTest::newRow("menu: Label4, bottom-right corner") << menu << QPoint(624, 104) << "Label4";
    QTest::newRow("menu: right of Label4") << menu << QPoint(625, 80) << "";
    QTest::newRow("menu: below Label4") << menu << QPoint(560, 105) << "";
    QTest::newRow("menu: drawn button, above Label8") << menu << QPoint(560, 375) << "";
    QTest::newRow("menu: Label8") << menu << QPoint(560, 400) << "Label8";
    // Label10 ends at column 602 and Label9 starts at 604. Column 603 belongs to neither, which
    // the next row checks.
    QTest::newRow("menu: Label10, last column") << menu << QPoint(602, 17) << "Label10";
    QTest::newRow("menu: between Label10 and Label9") << menu << QPoint(603, 17) << "";
    QTest::newRow("menu: Label9, first column") << menu << QPoint(604, 17) << "Label9";
    QTest::newRow("menu: Label9, top-right corner") << menu << QPoint(636, 5) << "Label9";
    // The window is 480 rows high, so row 479 is the last that can be clicked. The row after this
    // one aims outside the window.
    QTest::newRow("menu: Label11, last row in the window") << menu << QPoint(560, 479) << "Label11";
    QTest::newRow("menu: Label11, the row below the window") << menu << QPoint(560, 480) << "";
    QTest::newRow("menu: the hidden Label1") << menu << QPoint(250, 300) << "";
    QTest::newRow("menu: the hidden Button1") << menu << QPoint(280, 240) << "";
    QTest::newRow("reader: Label1, last row") << &layout::book << QPoint(770, 31) << "Label1";
    QTest::newRow("reader: below Label1") << &layout::book << QPoint(770, 32) << "";
    QTest::newRow("reader: Label3") << &layout::book << QPoint(774, 565) << "Label3";
    QTest::newRow("reader: Label5") << &layout::book << QPoint(40, 570) << "Label5";
    QTest::newRow("info page: Label1, last row") << &layout::html << QPoint(770, 32) << "Label1";
    QTest::newRow("info page: right of Label3") << &layout::html << QPoint(757, 565) << "";
    QTest::newRow("info page: Label3") << &layout::html << QPoint(700, 592) << "Label3";
    QTest::newRow("search: Label1") << &layout::search << QPoint(634, 26) << "Label1";
    QTest::newRow("search: right of Label1") << &layout::search << QPoint(635, 10) << "";
    QTest::newRow("search: Label2") << &layout::search << QPoint(583, 6) << "Label2";
    QTest::newRow("search: Label4") << &layout::search << QPoint(400, 40) << "Label4";
    // The picture ends at column 549 and row 314. Column 550 and row 315 are already bare window
    // and must not count as a click on it.
    QTest::newRow("splash: the picture's last pixel")
        << &layout::splash << QPoint(549, 314) << "Image1";
    QTest::newRow("splash: the picture") << &layout::splash << QPoint(10, 10) << "Image1";
    QTest::newRow("splash: right strip") << &layout::splash << QPoint(550, 100) << "";
    QTest::newRow("splash: right strip, outer column") << &layout::splash << QPoint(551, 100) << "";
    QTest::newRow("splash: bottom strip") << &layout::splash << QPoint(100, 315) << "";
}

void TestWindows::hotSpotHits() {
    QFETCH(const layout::Window *, layout);
    QFETCH(QPoint, at);
    QFETCH(QString, hit);
    start();
    SkinnedForm *form = window(layout);
    QStringList hits;
    // Every spot gets a recording handler, not just the expected one, so a wrong hit is reported
    // by name and a double hit makes the list too long.
    for (HotSpot *h : form->findChildren<HotSpot *>())
        h->onClick([&hits, h] { hits << h->objectName(); });
    if (form == splashf) // the only picture that takes clicks
        form->Image1->onClick([&] { hits << "Image1"; });
    showAndWait(form);
    // Qt Test warns about a click outside the window, as at (560, 480) in the menu. The expected
    // message must be registered before the click, and the test fails if it then does not appear.
    if (!form->rect().contains(at))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside target window"));
    gui::click(form, at);
    QCOMPARE(hits, hit.isEmpty() ? QStringList() : QStringList{hit});
}

// The window's cursor is the hand while the pointer is over a hot-spot, also after moving
// straight from one onto its neighbour, and the arrow elsewhere.
void TestWindows::dragByThePicture_data() {
    QTest::addColumn<const layout::Window *>("layout");
    QTest::addColumn<QString>("pressed"); // the hot-spot or control pressed, or "" the picture
    QTest::addColumn<QPoint>("at");        // where on the picture, when no hot-spot or control
    QTest::addColumn<bool>("drags");
    QTest::newRow("the menu's picture") << &layout::mainMenu << "" << QPoint(100, 450) << true;
    QTest::newRow("the reader's picture") << &layout::book << "" << QPoint(400, 230) << true;
    QTest::newRow("the search's picture") << &layout::search << "" << QPoint(300, 12) << true;
    QTest::newRow("the info page's picture") << &layout::html << "" << QPoint(400, 40) << true;
    QTest::newRow("the splash picture") << &layout::splash << "" << QPoint(275, 150) << true;
    QTest::newRow("a hot-spot") << &layout::search << "Label4" << QPoint() << false;
    QTest::newRow("a control") << &layout::search << "ListBox1" << QPoint() << false;
}

// A press on the picture and a move with the button held move the window by exactly the
// pointer's offset, and the release is no click; a press on a hot-spot or a control moves
// nothing.
void TestWindows::dragByThePicture() {
    QFETCH(const layout::Window *, layout);
    QFETCH(QString, pressed);
    QFETCH(QPoint, at);
    QFETCH(bool, drags);
    start();
    SkinnedForm *form = window(layout);
    bool clicked = false;
    // Only the splash picture is given a click handler, so the final check that nothing was
    // clicked has its force in that row.
    if (layout == &layout::splash)
        form->Image1->onClick([&] { clicked = true; });
    showAndWait(form);
    // Rows that name a hot-spot or control leave the point empty, and its centre is filled in
    // here.
    if (!pressed.isEmpty())
        at = form->findChild<QWidget *>(pressed)->geometry().center();
    const QPoint from = form->pos();
    QWindow *handle = form->windowHandle();
    // The events go to the native window, not to a chosen widget, so Qt itself decides which child
    // lies under the pointer, as with a real mouse.
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    const QPoint offset(-37, 23);
    QTest::mouseMove(handle, at + offset);
    if (drags) {
        QTRY_COMPARE(form->pos(), from + offset);
        // The native position must have caught up before the next move, because that move's
        // coordinates are relative to the window.
        QTRY_COMPARE(handle->position(), from + offset);
        // The window has followed the pointer, so at + (5, 6) now means 5 right and 6 down from
        // the new place. The total is (-37, 23) + (5, 6) = (-32, 29) from the start.
        QTest::mouseMove(handle, at + QPoint(5, 6));
        QTRY_COMPARE(form->pos(), from + offset + QPoint(5, 6));
        // After the second move the pointer is over the original point of the picture again, so
        // releasing at that point adds no further movement.
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
        QCOMPARE(form->pos(), from + offset + QPoint(5, 6));
    } else {
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at + offset);
        // There is no change to poll for here, so a short wait gives a late move the chance to
        // show itself before the position is compared.
        QTest::qWait(50);
        QCOMPARE(form->pos(), from);
    }
    QVERIFY(!clicked);
    QVERIFY(m_session->boxes.seen.isEmpty());
}

void TestWindows::theHandCursor() {
    start();
    showAndWait(mainf);
    auto shape = [] { return mainf->cursor().shape(); };
    gui::move(mainf, {300, 300});
    QCOMPARE(shape(), Qt::ArrowCursor);
    // The centre of Label4, whose columns 496 to 624 and rows 56 to 104 give (560, 80).
    gui::move(mainf, {560, 80});
    QCOMPARE(shape(), Qt::PointingHandCursor);
    gui::move(mainf, {300, 300});
    QCOMPARE(shape(), Qt::ArrowCursor);
    gui::move(mainf, {590, 18});
    QCOMPARE(shape(), Qt::PointingHandCursor);
    // Jumps from Label10 straight to Label9 with no stop between. Leaving the first must not undo
    // the hand that entering the second calls for.
    gui::move(mainf, {620, 18});
    QCOMPARE(shape(), Qt::PointingHandCursor);
    gui::move(mainf, {603, 18});
    QCOMPARE(shape(), Qt::ArrowCursor);
    gui::move(mainf, {250, 300}); // the hidden link
    QCOMPARE(shape(), Qt::ArrowCursor);
    // The shape belongs to the window's cursor. A cursor set on a spot itself would override it
    // and make the checks above meaningless.
    for (HotSpot *h : mainf->findChildren<HotSpot *>())
        QVERIFY(!h->testAttribute(Qt::WA_SetCursor));

    showAndWait(bookf);
    gui::move(bookf, {750, 200}); // the find button has its own pair of handlers
    QCOMPARE(bookf->cursor().shape(), Qt::PointingHandCursor);
    gui::move(bookf, {750, 250});
    QCOMPARE(bookf->cursor().shape(), Qt::ArrowCursor);
}

void TestWindows::accessibleControls() {
    start();
    const QList<std::pair<QWidget *, const char *>> controls{
        {bookf->ListBox1, "فصول الكتاب"},
        {mainf->findChild<QPushButton *>("Button1"), "طباعة الكتاب"},
        {htmlf->WebBrowser1, "صفحة المعلومات"},
        {splashf->Image1, "Qavelund"}};
    for (const auto &[control, name] : controls)
        QCOMPARE(control->accessibleName(), QString::fromUtf8(name));
    QPushButton *button = mainf->findChild<QPushButton *>("Button1");
    QCOMPARE(button->text(), QString::fromUtf8("طباعة الكتاب"));
    // The button is hidden but keeps its place: columns 272 to 346 and rows 232 to 256. The hit
    // table's point (280, 240) lies inside it and must hit nothing.
    QCOMPARE(button->geometry(), QRect(272, 232, 75, 25));
    QVERIFY(!button->isVisibleTo(mainf));
}

void TestWindows::theReaderFillsItsChapterListAtCreation() {
    // Must be checked before start(), so that finding the directory afterwards proves that
    // creating the windows made it.
    QVERIFY(!QFileInfo::exists(m_session->scratch.dir()));
    start();
    QVERIFY(m_session->boxes.seen.isEmpty());
    QVERIFY(QFileInfo(m_session->scratch.dir()).isDir());
    QCOMPARE(Form1->contents.count(), 3);
    QCOMPARE(bookf->ListBox1->count(), 3);
    // The list must repeat the lines of Form1's contents in the same order, not only in the same
    // number.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(bookf->ListBox1->item(i)->text(), Form1->contents.line(i));
    QCOMPARE(bookf->ListBox1->item(0)->text(), QString::fromUtf8("الفصل الأول: البحر"));
    // The table of contents is staged as a file, read, and removed again before creation ends.
    QVERIFY(!QFile::exists(m_session->scratch.path("1.txt")));
}

void TestWindows::aFailureAtTheReadersCreationIsShownAndStartUpGoesOn() {
    // Has to come before start(), since the reader loads its chapters while it is being created.
    m_session->scratch.block(QStringLiteral("1.txt"));
    start();
    QCOMPARE(m_session->boxes.texts(),
             QStringList{"Cannot create file " + m_session->scratch.path("1.txt") + "."});
    // The failure must not stop the sequence: all six windows exist, and only the chapter list and
    // the contents behind it are empty.
    QVERIFY(splashf && Form1 && bookf && htmlf && mainf && searchf);
    QCOMPARE(bookf->ListBox1->count(), 0);
    QCOMPARE(Form1->contents.count(), 0);
}

// The menu's show: the scratch directory, the background, then the table of contents, which a
// failure at the background skips.
void TestWindows::theMenuShow_data() {
    QTest::addColumn<bool>("backgroundFails");
    QTest::newRow("all goes well") << false;
    QTest::newRow("the background fails") << true;
}

void TestWindows::theMenuShow() {
    QFETCH(bool, backgroundFails);
    start();
    QTemporaryDir dir;
    QFile one(dir.filePath("one.txt"));
    QVERIFY(one.open(QIODevice::WriteOnly));
    one.write("a single title");
    one.close();
    // Replaces the three loaded lines with a single one, so the count later tells whether the
    // menu's show loaded the table again (3) or not (1).
    Form1->contents.LoadFromFile(one.fileName());
    // Creation has already made the scratch directory. Removing it leaves the menu's show to make
    // it again, and the block must follow because the removal would wipe anything placed there.
    QDir(m_session->scratch.dir()).removeRecursively();
    if (backgroundFails)
        m_session->scratch.block(QStringLiteral("2.jpg"));

    showAndWait(mainf);
    QVERIFY(QFileInfo(m_session->scratch.dir()).isDir());
    QVERIFY(!QFile::exists(m_session->scratch.path("x.txt")));
    if (backgroundFails) {
        QCOMPARE(m_session->boxes.texts(),
                 QStringList{"Cannot create file " + m_session->scratch.path("2.jpg") + "."});
        QVERIFY(mainf->Image1->pixmap().isNull());
        // Still the one planted line, which proves that the failed background skipped the reload.
        QCOMPARE(Form1->contents.count(), 1);
    } else {
        QVERIFY(m_session->boxes.seen.isEmpty());
        QCOMPARE(mainf->Image1->pixmap().size(), QSize(640, 480));
        QCOMPARE(Form1->contents.count(), 3);
        QVERIFY(!QFile::exists(m_session->scratch.path("2.jpg")));
    }
}

void TestWindows::theMenuOpensItsTargets_data() {
    QTest::addColumn<QString>("hotSpot");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("closeBy");
    // The number of the page file expected on disk while the target is open, or 0 for a target
    // that is not a page.
    QTest::addColumn<int>("page");
    QTest::newRow("contents, closed at the top") << "Label4"
                                                 << "bookf"
                                                 << "Label1" << 0;
    QTest::newRow("contents, closed at the bottom") << "Label4"
                                                    << "bookf"
                                                    << "Label3" << 0;
    QTest::newRow("search") << "Label5"
                            << "searchf"
                            << "Label1" << 0;
    QTest::newRow("the first page") << "Label6"
                                    << "htmlf"
                                    << "Label1" << 1;
    QTest::newRow("the second page") << "Label7"
                                     << "htmlf"
                                     << "Label3" << 2;
    QTest::newRow("the third page") << "Label8"
                                    << "htmlf"
                                    << "Label1" << 3;
}

// Clicks a menu hot-spot, looks at the state from inside the modal window, closes it with one of
// its own hot-spots, then checks that the menu is usable again.
void TestWindows::theMenuOpensItsTargets() {
    QFETCH(QString, hotSpot);
    QFETCH(QString, target);
    QFETCH(QString, closeBy);
    QFETCH(int, page);
    start();
    showAndWait(mainf);
    SkinnedForm *form = window(target);
    QVERIFY(form);

    bool menuDisabled = false;
    QList<bool> pages;
    // Must be set up before the click on the menu: that click does not return until the target
    // closes, so only this callback can observe the open window and close it.
    gui::whenModal(form, [&] {
        menuDisabled = !mainf->isEnabled();
        for (int k = 1; k <= 3; ++k)
            pages << QFile::exists(m_session->scratch.path(QStringLiteral("%1.htm").arg(k)));
        // Keeps the bytes alive in a named variable for as long as the pointer from constData() is
        // used.
        const QByteArray name = closeBy.toLatin1();
        gui::click(form, form->hotSpot(name.constData())->geometry().center());
    });
    gui::click(mainf, mainf->hotSpot(hotSpot.toLatin1().constData())->geometry().center());

    QVERIFY(menuDisabled);
    QVERIFY(!form->isVisible());
    QVERIFY(mainf->isVisible() && mainf->isEnabled());
    // Exactly the requested page may be staged: page 2 expects false, true, false, and page 0
    // expects none.
    QList<bool> expected{false, false, false};
    if (page > 0)
        expected[page - 1] = true;
    QCOMPARE(pages, expected);
    // The page file lives only as long as its window is open.
    for (int k = 1; k <= 3; ++k)
        QVERIFY(!QFile::exists(m_session->scratch.path(QStringLiteral("%1.htm").arg(k))));
    QVERIFY(m_session->boxes.seen.isEmpty());
    // Opening the reader or the search must leave the browser control unstarted.
    QCOMPARE(htmlf->WebBrowser1->started(), page > 0);
}

void TestWindows::openingTargetsAgainReturnsToTheSameMenu() {
    start();
    showAndWait(mainf);
    const qint64 picture = mainf->Image1->pixmap().cacheKey();
    int closes = 0;
    for (int i = 0; i < 3; ++i) {
        // The callback is set up anew for each round. The count of closes at the end proves that
        // the reader really opened all three times.
        gui::whenModal(bookf, [&] {
            ++closes;
            gui::click(bookf, bookf->hotSpot("Label1")->geometry().center());
        });
        gui::click(mainf, mainf->hotSpot("Label4")->geometry().center());
        QVERIFY(mainf->isVisible() && mainf->isEnabled());
    }
    QCOMPARE(closes, 3);
    // An unchanged key means that the menu kept its picture throughout and did not load it again
    // on return.
    QCOMPARE(mainf->Image1->pixmap().cacheKey(), picture);
}

// The reader is first shown on its own, not modally. A click on the menu must then leave both
// windows as they were: no modal state, no disabled menu and no message box. No modal callback is
// set up, because no modal window is expected.
void TestWindows::aVisibleReaderCannotBeOpenedFromTheMenu() {
    start();
    showAndWait(mainf);
    showAndWait(bookf);
    gui::click(mainf, mainf->hotSpot("Label4")->geometry().center());
    // The window layer's own message goes to stderr, not to the user.
    QVERIFY(m_session->boxes.seen.isEmpty());
    QVERIFY(bookf->isVisible());
    QVERIFY(!bookf->isShownModally());
    QVERIFY(mainf->isEnabled());
}

void TestWindows::minimiseHotSpots_data() {
    QTest::addColumn<const layout::Window *>("layout");
    QTest::addColumn<QString>("hotSpot");
    QTest::newRow("menu") << &layout::mainMenu << "Label10";
    QTest::newRow("reader") << &layout::book << "Label2";
    QTest::newRow("search") << &layout::search << "Label2";
    QTest::newRow("info page") << &layout::html << "Label2";
}

void TestWindows::minimiseHotSpots() {
    QFETCH(const layout::Window *, layout);
    QFETCH(QString, hotSpot);
    start();
    // The splash window is shown as well because the hot-spot minimises it together with the form
    // that was clicked.
    showAndWait(splashf);
    SkinnedForm *form = window(layout);
    showAndWait(form);
    gui::click(form, form->hotSpot(hotSpot.toLatin1().constData())->geometry().center());
    QVERIFY(splashf->isMinimized());
    QVERIFY(form->isMinimized());
    // Minimising must not bring up a window that was not open, and the search window stands as the
    // example unless it is the one under test.
    QVERIFY(!searchf->isVisible() || form == searchf);
    // Only the splash window is restored by hand. The other form has to come back with it.
    splashf->showNormal();
    QVERIFY(!form->isMinimized());
    QVERIFY(form->isVisible() && splashf->isVisible());
}

void TestWindows::theHiddenLinkOpensThePublishersSite() {
    start();
    // Set up before any click, so that it records the https addresses the program opens from here
    // on.
    const support::OpenedUrls opened({QStringLiteral("https")});
    showAndWait(mainf);
    // A click where the hidden link lies must open nothing. Its handler still works when called
    // directly, as the lines below show.
    gui::click(mainf, mainf->hotSpot("Label1")->geometry().center());
    QVERIFY(opened.urls.isEmpty());
    mainf->hotSpot("Label1")->click(); // its handler, reached from the program
    QCOMPARE(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://www.morvani.example/"))});
}

// Supplies main() with a QApplication. The moc output is included after it because a Q_OBJECT
// class defined in a source file needs its meta-object code compiled where the class definition is
// visible.
QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
