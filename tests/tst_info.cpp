// SPDX-License-Identifier: MIT
// The information pages in the real windows and the real browser engine: the staged files'
// lifecycle, the page's text as the engine shows it, where links lead, the engine's lockdown,
// failures, and the engine's processes and files once the real program has ended.

#include "base/error.h"
#include "content/package.h"
#include "content/staging.h"
#include "gui/gui.h"
#include "platform/application.h"
#include "platform/browser.h"
#include "platform/hotspot.h"
#include "platform/listbox.h"
#include "platform/picture.h"
#include "support/player.h"
#include "support/processes.h"
#include "support/scratch.h"
#include "windows/book.h"
#include "windows/html.h"
#include "windows/layout.h"
#include "windows/main.h"
#include "windows/windowset.h"

#include <QClipboard>
#include <QDirIterator>
#include <QMenu>
#include <QScopeGuard>
#include <QTcpServer>
#include <csignal>
#include <optional>

namespace {

// Runs the information pages through the real windows, with helpers that turn the engine's late
// answers into waits; the page text comes back empty if none arrives within 20 seconds. Most tests
// take a fresh session, create the windows, and call open, which clicks a menu hot-spot and does
// its checks in a callback, since that click returns only once the viewer is closed. Two tests use
// a browser in a bare window, and the last starts the built program as a separate process. The
// test of an engine that cannot start has to run before the engine has started here.
QString pageText(Browser *browser) {
    QString text;
    bool answered = false;
    browser->readText([&](const QString &t) {
        text = t;
        answered = true;
    });
    if (!QTest::qWaitFor([&] { return answered; }, 20000))
        return {};
    return text;
}

// Whether the page's text as the engine shows it comes to hold needle within the time.
bool shows(Browser *browser, const QString &needle, int timeoutMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    QString text;
    while (clock.elapsed() < timeoutMs) {
        // The whole text is read anew each time, as the page may still be loading. The time limit
        // is looked at only between reads, so a slow read can run past it.
        text = pageText(browser);
        if (text.contains(needle))
            return true;
        QTest::qWait(50);
    }
    // Printing the last text read tells a wrong page from an empty one when a test fails.
    qWarning() << "the page shows" << text;
    return false;
}

// A user's click on the screen, through the display.
void clickOnScreen(QPoint at) {
    player::moveTo(at);
    player::click();
}

// A user's right-click on the screen, and the items of the menu it opens (empty when none does).
QMenu *openMenu() {
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

QStringList menuItems(QPoint at) {
    player::moveTo(at);
    player::click(3);
    QStringList items;
    if (!QTest::qWaitFor([] { return openMenu() != nullptr; }, 10000))
        return items;
    // The menu is left open on return, so that choose can act on the same one.
    for (QAction *a : openMenu()->actions())
        items << a->text();
    return items;
}

// Clicks the item of the open menu that says text.
void choose(const QString &text) {
    QMenu *menu = openMenu();
    // A failed check leaves only this helper; the calling test is marked as failed but runs on.
    QVERIFY(menu);
    for (QAction *a : menu->actions()) {
        if (a->text() == text) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            // Waiting for the menu to go keeps the next openMenu from finding this one again.
            QTRY_VERIFY_WITH_TIMEOUT(!openMenu(), 5000);
            return;
        }
    }
    QFAIL(qPrintable(text));
}

// The number tells the fixture pages apart, so finding sentence(3) on screen shows that page 3 is
// the one displayed.
QString sentence(int k) {
    return QString::fromUtf8("صفحة المعلومات رقم %1.").arg(k);
}

// The fixture pages' links fill the band 100 to 200 pixels below the page's top.
const QPoint linkInPage(350, 150);

QStringList filesUnder(const QString &dir) {
    QStringList files;
    // Directories and hidden entries count too, so even an empty folder left behind shows up in
    // the list.
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

// Qt Test runs the slots in the order declared here, with init and cleanup around every test and
// every data row, so the position of the first test matters.
class TestInfo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void anEngineThatCannotStart(); // first: the engine must not have started in this process
    void onePageThenAnother();
    void theSamePageTwice();
    void outsideLinksGoToTheDesktop_data();
    void outsideLinksGoToTheDesktop();
    void withoutAHandlerOnTheDesktopAMessageSaysSo_data();
    void withoutAHandlerOnTheDesktopAMessageSaysSo();
    void theContentsLinkOpensTheReader();
    void theContextMenuIsTheProgramsOwn();
    void aStagingFailureShowsNothing();
    void aPageRunsNoScriptAndFetchesNothingRemote();
    void aLinkBesideThePageIsNotFollowed_data();
    void aLinkBesideThePageIsNotFollowed();
    void aDirectoryReplacedAfterStagingChangesNothingShown();
    void theRealProgramLeavesNoProcessAndNoFile_data();
    void theRealProgramLeavesNoProcessAndNoFile();

private:
    void open(int k, std::function<void()> whileOpen);

    // Optional so that each test can build its own application, scratch directory and record of
    // message boxes, and drop them all at its end.
    std::optional<gui::Session> m_session;
    // The addresses of links that the browser handed outside, in order, in place of opening them
    // on the desktop.
    QList<QUrl> m_outside;
    Browser::OutsideHandler m_previous;
};

void TestInfo::init() {
    m_session.emplace();
    m_outside.clear();
    // Setting a handler returns the one it replaces, which cleanup puts back. The new one writes
    // into this object.
    m_previous = Browser::setOutsideHandler([this](const QUrl &url) { m_outside << url; });
}

void TestInfo::cleanup() {
    Browser::setOutsideHandler(std::move(m_previous));
    m_session.reset();
}

// Opens page k from the menu's hot-spot, runs whileOpen inside the viewer and closes it.
void TestInfo::open(int k, std::function<void()> whileOpen) {
    // k counts from 1 to 3: page 1 is behind Label6 and page 3 behind Label8. Any other value
    // would index outside the array.
    static const char *const hotSpots[] = {"Label6", "Label7", "Label8"};
    bool ran = false;
    // The callback has to be in place before the click below, because the viewer's modal loop runs
    // inside that click.
    gui::whenModal(htmlf, [&] {
        whileOpen();
        ran = true;
        // A check that fails in whileOpen returns from that function alone, so the viewer is still
        // closed here and the click on the menu can return.
        gui::click(htmlf, htmlf->hotSpot("Label1")->geometry().center());
    });
    gui::click(mainf, mainf->hotSpot(hotSpots[k - 1])->geometry().center());
    // Without this, a viewer that never opened would let all the checks in whileOpen be skipped in
    // silence.
    QVERIFY(ran);
    QVERIFY(!htmlf->isVisible());
}

void TestInfo::anEngineThatCannotStart() {
    // The path has to be set before the browser first starts its engine, and it is taken back
    // after the click so that later tests get the real one.
    qputenv("QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess");
    createWindows(m_session->app);
    mainf->Show();
    QVERIFY(QTest::qWaitForWindowExposed(mainf));
    bool shown = false;
    // Should the viewer open after all, it is closed at once; otherwise its modal loop would hold
    // the test.
    gui::whenModal(htmlf, [&] {
        shown = true;
        htmlf->Close();
    });
    gui::click(mainf, mainf->hotSpot("Label6")->geometry().center());
    qunsetenv("QTWEBENGINEPROCESS_PATH");
    QTRY_COMPARE_WITH_TIMEOUT(m_session->boxes.seen.size(), 1, 5000);
    QCOMPARE(m_session->boxes.seen[0].text,
             "Cannot create the browser: QtWebEngineProcess not found at "
             "/nonexistent/QtWebEngineProcess.");
    QVERIFY(!shown);
    QVERIFY(!htmlf->WebBrowser1->started());
    QVERIFY(QFile::exists(m_session->scratch.path("1.htm"))); // left on disk
}

void TestInfo::onePageThenAnother() {
    createWindows(m_session->app);
    mainf->Show();
    QVERIFY(QTest::qWaitForWindowExposed(mainf));
    // What is seen while the viewer is open is kept in lists and compared after it has closed.
    QList<bool> first, second;
    open(1, [&] {
        first << QFile::exists(m_session->scratch.path("1.htm"))
              << QFile::exists(m_session->scratch.path("5.jpg"));
        QVERIFY(shows(htmlf->WebBrowser1, sentence(1)));
    });
    QVERIFY(!QFile::exists(m_session->scratch.path("1.htm")));
    open(3, [&] {
        second << QFile::exists(m_session->scratch.path("1.htm"))
               << QFile::exists(m_session->scratch.path("3.htm"))
               << QFile::exists(m_session->scratch.path("5.jpg"));
        QVERIFY(shows(htmlf->WebBrowser1, sentence(3)));
        // The viewer is used again for page 3, so page 1's text must have been replaced, not added
        // to.
        QVERIFY(!pageText(htmlf->WebBrowser1).contains(sentence(1)));
    });
    // By the time the viewer shows, the page is on disk and its picture 5.jpg is not. On the
    // second opening page 1's file is still absent.
    QCOMPARE(first, (QList<bool>{true, false}));
    QCOMPARE(second, (QList<bool>{false, true, false}));
    QVERIFY(!QFile::exists(m_session->scratch.path("3.htm")));
    QVERIFY(m_session->boxes.seen.isEmpty());
}

void TestInfo::theSamePageTwice() {
    createWindows(m_session->app);
    mainf->Show();
    QVERIFY(QTest::qWaitForWindowExposed(mainf));
    QList<QUrl> urls;
    for (int i = 0; i < 2; ++i) {
        open(2, [&] {
            QVERIFY(QFile::exists(m_session->scratch.path("2.htm")));
            QVERIFY(shows(htmlf->WebBrowser1, sentence(2)));
            // Both openings must end at the same address, yet each has to show the page, so an
            // unchanged address may not pass for a page already loaded.
            urls << htmlf->WebBrowser1->url();
        });
        QVERIFY(!QFile::exists(m_session->scratch.path("2.htm")));
    }
    // Checked first because the two lines below index the list.
    QCOMPARE(urls.size(), 2);
    QCOMPARE(urls[0], urls[1]);
    QCOMPARE(urls[0], Browser::pageUrl("2.htm"));
}

void TestInfo::outsideLinksGoToTheDesktop_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QUrl>("expected");
    QTest::newRow("the e-mail link") << 2 << QUrl("mailto:author@morvani.example");
    QTest::newRow("the publisher's link") << 3 << QUrl("https://www.morvani.example/");
    // Page 0 stands for the menu itself, with no viewer opened.
    QTest::newRow("the menu's hidden Label1") << 0 << QUrl("https://www.morvani.example/");
}

void TestInfo::outsideLinksGoToTheDesktop() {
    QFETCH(int, page);
    QFETCH(QUrl, expected);
    createWindows(m_session->app);
    mainf->Show();
    QVERIFY(QTest::qWaitForWindowExposed(mainf));
    if (page == 0) {
        // The hot-spot is hidden and has no place on the screen to click, so it is triggered
        // directly.
        mainf->hotSpot("Label1")->click();
        QCOMPARE(m_outside, QList<QUrl>{expected});
        return;
    }
    open(page, [&] {
        Browser *browser = htmlf->WebBrowser1;
        QVERIFY(shows(browser, sentence(page)));
        clickOnScreen(browser->mapToGlobal(linkInPage));
        QTRY_COMPARE_WITH_TIMEOUT(m_outside, QList<QUrl>{expected}, 10000);
        // Half a second gives an unwanted navigation time to happen before the address is checked.
        QTest::qWait(500);
        QCOMPARE(browser->url(), Browser::pageUrl(QStringLiteral("%1.htm").arg(page)));
        QVERIFY(shows(browser, sentence(page)));
    });
    // Compared again after closing, so a link handed over twice would be noticed.
    QCOMPARE(m_outside, QList<QUrl>{expected});
}

void TestInfo::withoutAHandlerOnTheDesktopAMessageSaysSo_data() {
    // The same links serve here; the expected column goes unread, as this test fetches only the
    // page.
    outsideLinksGoToTheDesktop_data();
}

// No xdg-open nor any browser on the path: each link followed says so in one message box, and
// the viewer stays on its page.
void TestInfo::withoutAHandlerOnTheDesktopAMessageSaysSo() {
    QFETCH(int, page);
    // With the recording handler from init removed, the link takes the browser's own way to the
    // desktop.
    Browser::setOutsideHandler({});
    const QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH"), browser = qgetenv("BROWSER");
    qputenv("PATH", QFile::encodeName(empty.path()));
    qunsetenv("BROWSER");
    // The guard puts the variables back even when a check returns early. BROWSER is restored only
    // if it had a value, so an unset one does not come back as an empty one.
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        if (!browser.isEmpty())
            qputenv("BROWSER", browser);
    });
    createWindows(m_session->app);
    mainf->Show();
    QVERIFY(QTest::qWaitForWindowExposed(mainf));
    const QString said = QString::fromUtf8("لا يوجد برنامج لفتح هذا الرابط");
    if (page == 0) {
        mainf->hotSpot("Label1")->click();
    } else {
        open(page, [&] {
            Browser *browser = htmlf->WebBrowser1;
            QVERIFY(shows(browser, sentence(page)));
            clickOnScreen(browser->mapToGlobal(linkInPage));
            QTRY_COMPARE_WITH_TIMEOUT(m_session->boxes.seen.size(), 1, 10000);
            QTest::qWait(500);
            QVERIFY(shows(browser, sentence(page)));
        });
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_session->boxes.texts(), QStringList{said}, 10000);
    // The pause lets a second box appear, if there is one, before the list is compared for the
    // last time.
    QTest::qWait(300);
    QCOMPARE(m_session->boxes.texts(), QStringList{said});
}

// Page 1's «فهرس الكتاب»: the reader opens above the page with its chapter list focused, and
// the page is there again, as it was, once the reader is closed.
void TestInfo::theContentsLinkOpensTheReader() {
    createWindows(m_session->app);
    mainf->Show();
    QVERIFY(QTest::qWaitForWindowExposed(mainf));
    bool readerUp = false;
    bool listFocused = false;
    bool pageBelow = false;
    // Registered before the viewer opens, since the reader's modal loop starts inside the viewer's
    // when the link is clicked.
    gui::whenModal(bookf, [&] {
        readerUp = true;
        listFocused = bookf->focusWidget() == bookf->ListBox1;
        // A window under a modal one stays visible but takes no input, which Qt reports as not
        // enabled.
        pageBelow = htmlf->isVisible() && !htmlf->isEnabled();
        bookf->Close();
    });
    open(1, [&] {
        Browser *browser = htmlf->WebBrowser1;
        QVERIFY(shows(browser, sentence(1)));
        const QUrl page = browser->url();
        clickOnScreen(browser->mapToGlobal(linkInPage));
        QTRY_VERIFY_WITH_TIMEOUT(readerUp, 20000);
        // The reader must be gone before the page is checked, or the viewer would still be
        // disabled.
        QTRY_VERIFY_WITH_TIMEOUT(!bookf->isVisible(), 10000);
        QCOMPARE(browser->url(), page);
        QVERIFY(shows(browser, sentence(1)));
        QVERIFY(htmlf->isVisible() && htmlf->isEnabled());
    });
    QVERIFY(listFocused);
    QVERIFY(pageBelow);
    // The contents link leads to a window of the program, so the outside handler must not hear of
    // it.
    QVERIFY(m_outside.isEmpty());
    QVERIFY(m_session->boxes.seen.isEmpty());
}

// A right-click on a page offers select all, and copy once some text is selected; copy puts the
// selection on the clipboard.
void TestInfo::theContextMenuIsTheProgramsOwn() {
    createWindows(m_session->app);
    mainf->Show();
    QVERIFY(QTest::qWaitForWindowExposed(mainf));
    QStringList before, after;
    open(1, [&] {
        Browser *browser = htmlf->WebBrowser1;
        QVERIFY(shows(browser, sentence(1)));
        // A known text first, so that finding the page's sentence there later can only come from
        // the copy.
        QGuiApplication::clipboard()->setText(QStringLiteral("nothing yet"));
        // At 300 pixels down the point lies below the link's band of 100 to 200, so the click
        // lands on no link.
        const QPoint inText = browser->mapToGlobal(QPoint(350, 300));
        before = menuItems(inText);
        choose(QString::fromUtf8("تحديد الكل"));
        after = menuItems(inText);
        choose(QString::fromUtf8("نسخ"));
        QTRY_VERIFY_WITH_TIMEOUT(
            QGuiApplication::clipboard()->text().contains(sentence(1)), 10000);
        // The link's words are elsewhere on the page, so they show that the whole page was
        // selected and not one paragraph.
        QVERIFY(QGuiApplication::clipboard()->text().contains(QString::fromUtf8("فهرس الكتاب")));
    });
    QCOMPARE(before, QStringList{QString::fromUtf8("تحديد الكل")});
    QCOMPARE(after, (QStringList{QString::fromUtf8("نسخ"), QString::fromUtf8("تحديد الكل")}));
    QVERIFY(m_session->boxes.seen.isEmpty());
}

void TestInfo::aStagingFailureShowsNothing() {
    createWindows(m_session->app);
    mainf->Show();
    QVERIFY(QTest::qWaitForWindowExposed(mainf));
    // Blocked after the windows are made and before the click, so that it is the staging of page 2
    // that fails.
    m_session->scratch.block("2.htm");
    bool shown = false;
    gui::whenModal(htmlf, [&] {
        shown = true;
        htmlf->Close();
    });
    gui::click(mainf, mainf->hotSpot("Label7")->geometry().center());
    QTRY_COMPARE_WITH_TIMEOUT(m_session->boxes.seen.size(), 1, 5000);
    QVERIFY(m_session->boxes.seen[0].text.startsWith("Cannot create file"));
    QVERIFY(!shown);
    QVERIFY(!htmlf->isVisible());
    // The browser was never sent anywhere: the failure comes before the page is handed to it.
    QVERIFY(htmlf->WebBrowser1->url().isEmpty());
    m_session->scratch.unblock("2.htm");
}

void TestInfo::aPageRunsNoScriptAndFetchesNothingRemote() {
    QTcpServer server;
    // No port is given, so the system picks a free one, and the page is filled in with it below.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    // One signal can stand for several waiting connections, so the queue is emptied each time.
    // Each connection is counted and closed unanswered.
    connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = server.nextPendingConnection()) {
            ++connections;
            s->close();
        }
    });
    QFile source(QStringLiteral(QAVELUND_SOURCE_DIR "/tests/fixtures/lockdown/page.htm"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray page =
        source.readAll().replace("PORT", QByteArray::number(server.serverPort()));

    QWidget window;
    window.resize(706, 481);
    auto *browser = new Browser(&window);
    browser->setGeometry(0, 0, 706, 481);
    window.show();
    browser->navigate("page.htm", page);
    QVERIFY(shows(browser, "scripts are off"));
    // A script or a fetch could come after the text is first shown; a second of running event loop
    // lets it arrive before the page is read and the count compared.
    QTest::qWait(1000);
    const QString text = pageText(browser);
    QVERIFY(text.contains("the page as written"));
    QVERIFY(!text.contains("a script ran"));
    QCOMPARE(connections, 0);
}

void TestInfo::aLinkBesideThePageIsNotFollowed_data() {
    QTest::addColumn<bool>("link");
    QTest::newRow("a file beside the page: shown") << false;
    QTest::newRow("a link beside the page to the user's own file: not followed") << true;
}

// A page's link to a file beside it, in the scratch directory: a plain file there opens in
// place; a symbolic link there, to a file of the user's elsewhere, is refused as the engine
// asks for it, and nothing of the file shows.
void TestInfo::aLinkBesideThePageIsNotFollowed() {
    QFETCH(bool, link);
    // No menu is created in this test, so it makes the scratch directory itself.
    ensureScratchDirectory();
    const QByteArray beside = "<html><body><p>the file beside the page</p></body></html>";
    QTemporaryDir elsewhere;
    QFile mine(elsewhere.filePath("mine.htm"));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write(beside);
    mine.close();
    const QString at = m_session->scratch.path("beside.htm");
    // Both rows put the same content under the same name, so only the kind of file differs. The
    // file itself lies in a directory of its own, outside the scratch one.
    if (link) {
        QVERIFY(QFile::link(mine.fileName(), at));
    } else {
        QVERIFY(QFile::copy(mine.fileName(), at));
    }
    // Removes the entry on every way out, and in the link's case the link alone, not the file it
    // leads to.
    const auto cleanup = qScopeGuard([&] { QFile::remove(at); });

    QWidget window;
    window.resize(706, 481);
    auto *browser = new Browser(&window);
    browser->setGeometry(0, 0, 706, 481);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList refused;
    // The browser asks this function for files beside the page. It notes a refusal and throws it
    // on, so the browser still sees the failure.
    const auto siblings = [&](const QString &name) {
        try {
            return readStaged(name);
        } catch (const Error &e) {
            refused << e.message();
            throw;
        }
    };
    // A first paragraph 100 pixels high and a link 100 high, with no margins, put linkInPage, at
    // 150 down, in the middle of the link.
    browser->navigate("page.htm",
                      "<html><body style=\"margin:0\"><p style=\"height:100px;margin:0\">the "
                      "page</p><p style=\"margin:0\"><a href=\"beside.htm\" "
                      "style=\"display:block;height:100px\">beside</a></p></body></html>",
                      siblings);
    QVERIFY(shows(browser, "the page"));
    clickOnScreen(browser->mapToGlobal(linkInPage));
    // The address changes in both rows, refused or not, so it cannot tell them apart; the checks
    // after it do.
    QTRY_COMPARE_WITH_TIMEOUT(browser->url(), Browser::pageUrl("beside.htm"), 10000);
    if (!link) {
        QVERIFY(shows(browser, "the file beside the page"));
        QVERIFY(refused.isEmpty());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(refused, QStringList{"Cannot open file " + at}, 10000);
    QVERIFY(!pageText(browser).contains("the file beside the page"));
}

// Another user renames the scratch directory away once the menu has made it, and puts one of
// theirs in its place with a page and a picture at the staged names: the viewer shows the book's
// page and picture, as staged into the directory the program holds.
void TestInfo::aDirectoryReplacedAfterStagingChangesNothingShown() {
    createWindows(m_session->app);
    mainf->Show();
    QVERIFY(QTest::qWaitForWindowExposed(mainf));
    const QByteArray splash = lookupBlob("jpg", "image1").toByteArray();
    // The planted 5.jpg is the splash picture, so showing it in place of the book's would be seen
    // in the comparison. The call returns where the first directory went, or an empty string.
    const QString away = m_session->scratch.replaceDirectory(
        {{"1.htm", "<html><body><p>the planted page</p></body></html>"}, {"5.jpg", splash}});
    QVERIFY(!away.isEmpty());
    QImage picture;
    open(1, [&] {
        // The page was staged into the renamed directory, not into the one now at the old path.
        QVERIFY(QFile::exists(away + "/1.htm"));
        QVERIFY(shows(htmlf->WebBrowser1, sentence(1)));
        QVERIFY(!pageText(htmlf->WebBrowser1).contains("planted"));
        // Taken while the viewer is open and compared after it has closed.
        picture = htmlf->Image1->pixmap().toImage();
    });
    // Both pictures are brought to one pixel format, since images in different formats need not
    // compare equal.
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32),
             QImage::fromData(lookupBlob("jpg", "image5"), "jpeg")
                 .convertToFormat(QImage::Format_RGB32));
    // Clean-up follows the held directory too, and removes the page from where it was staged.
    QVERIFY(!QFile::exists(away + "/1.htm"));
    QVERIFY(m_session->boxes.seen.isEmpty());
}

void TestInfo::theRealProgramLeavesNoProcessAndNoFile_data() {
    QTest::addColumn<QString>("end");
    QTest::newRow("left through the menu") << "menu";
    QTest::newRow("SIGTERM") << "term";
    QTest::newRow("SIGKILL") << "kill";
}

void TestInfo::theRealProgramLeavesNoProcessAndNoFile() {
    QFETCH(QString, end);
    QTemporaryDir home;
    const support::Scratch runtime(support::Scratch::childProcess);
    QProcessEnvironment env = runtime.environment();
    // Without these variables, programs that follow the XDG rules fall back to folders under HOME,
    // so whatever is left behind lands in the temporary home.
    for (const char *name :
         {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        env.remove(QString::fromLatin1(name));
    env.insert("HOME", home.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QAVELUND_BINARY_DIR "/qavelund"), {});
    QVERIFY(program.waitForStarted());
    QTest::qWait(4500); // the splash phase
    // The program is another process, so its widgets are out of reach; the click goes to a place
    // worked out from the layout.
    player::clickOn(layout::mainMenu, "Label6"); // the first page
    // More than one process in the tree means that the engine has started its own.
    QTRY_VERIFY_WITH_TIMEOUT(support::processTree(program.processId()).size() > 1, 20000);
    QVERIFY(QFile::exists(runtime.path("1.htm")));
    QTest::qWait(2000);
    // The list is taken while the program still runs: once it has ended, its children could no
    // longer be found through it.
    const QList<qint64> tree = support::processTree(program.processId());
    if (end == "menu") {
        player::clickOn(layout::html, "Label1"); // the viewer's close
        // The page's file goes when the viewer closes, so its absence tells that the menu can be
        // clicked next.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(runtime.path("1.htm")), 10000);
        QTest::qWait(500);
        player::clickOn(layout::mainMenu, "Label9"); // the menu's close
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), QString());
    } else {
        ::kill(pid_t(program.processId()), end == "term" ? SIGTERM : SIGKILL);
        QVERIFY(program.waitForFinished(20000));
    }
    // Every process noted earlier must end, the engine's own included, even when a SIGKILL gave
    // the program no chance to stop them.
    for (qint64 pid : tree)
        QTRY_VERIFY2_WITH_TIMEOUT(!support::running(pid), qPrintable(QString::number(pid)), 20000);
    // Checked for all three endings, so nothing may be written to the home even if it is meant to
    // be deleted on a normal exit.
    QCOMPARE(filesUnder(home.path()), QStringList());
}

QTEST_MAIN(TestInfo)
#include "tst_info.moc"
