// SPDX-License-Identifier: MIT
// Printing with no default printer: the suite runs with CUPS pointed at a scheduler that does
// not exist, so the system knows no printer at all.

#include "content/staging.h"
#include "gui/gui.h"
#include "platform/application.h"
#include "platform/hotspot.h"
#include "windows/book.h"
#include "windows/main.h"
#include "windows/windowset.h"

#include <QPrinterInfo>
#include <optional>

namespace {

// the spooler library's reason after the box's own words
const QString noPrinter =
    QStringLiteral("There is no default printer currently selected: No default destination.");

QByteArray contents(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestNoPrinter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void chapterPrint();
    void wholeBook();

private:
    std::optional<gui::Session> m_session;
};

void TestNoPrinter::initTestCase() {
    QVERIFY(QPrinterInfo::defaultPrinter().isNull());
}

void TestNoPrinter::init() {
    m_session.emplace();
    createWindows(m_session->app);
}

void TestNoPrinter::cleanup() {
    m_session.reset();
}

void TestNoPrinter::chapterPrint() {
    bookf->Show();
    QVERIFY(QTest::qWaitForWindowExposed(bookf));
    gui::click(bookf, bookf->hotSpot("Label5")->geometry().center());
    QTRY_COMPARE_WITH_TIMEOUT(m_session->boxes.texts(), QStringList{noPrinter}, 10000);
    QCOMPARE(m_session->boxes.seen.first().icon, QMessageBox::Critical);
}

// The loop stops at chapter 1 before its job begins; chapter 1 stays staged.
void TestNoPrinter::wholeBook() {
    mainf->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(m_session->boxes.texts(), QStringList{noPrinter}, 10000);
    const QString staged = m_session->scratch.path(QStringLiteral("5.rtf"));
    const QByteArray left = contents(staged);
    QVERIFY(!left.isEmpty());
    stageChapter(1);
    QCOMPARE(left, contents(staged));
    stageChapter(2);
    QVERIFY(contents(staged) != left);
}

QTEST_MAIN(TestNoPrinter)
#include "tst_noprinter.moc"
