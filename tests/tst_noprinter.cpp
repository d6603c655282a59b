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
#include <memory>

namespace {

const QString noPrinter = QStringLiteral("There is no default printer currently selected.");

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
    std::unique_ptr<gui::Scratch> m_scratch;
    std::unique_ptr<Application> m_app;
    std::unique_ptr<gui::Boxes> m_boxes;
};

void TestNoPrinter::initTestCase() {
    QVERIFY(QPrinterInfo::defaultPrinter().isNull());
}

void TestNoPrinter::init() {
    m_scratch = std::make_unique<gui::Scratch>();
    m_app = std::make_unique<Application>();
    m_app->setTitle(QStringLiteral("Qavelund"));
    m_boxes = std::make_unique<gui::Boxes>();
    createWindows(*m_app);
}

void TestNoPrinter::cleanup() {
    m_boxes.reset();
    m_app.reset();
    m_scratch.reset();
}

void TestNoPrinter::chapterPrint() {
    bookf->show();
    QVERIFY(QTest::qWaitForWindowExposed(bookf));
    gui::click(bookf, bookf->hotSpot("Label5")->geometry().center());
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes->texts(), QStringList{noPrinter}, 10000);
    QCOMPARE(m_boxes->seen.first().icon, QMessageBox::Critical);
}

// The loop stops at chapter 1 before its job begins; chapter 1 stays staged.
void TestNoPrinter::wholeBook() {
    mainf->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes->texts(), QStringList{noPrinter}, 10000);
    const QString staged = m_scratch->path(QStringLiteral("5.rtf"));
    const QByteArray left = contents(staged);
    QVERIFY(!left.isEmpty());
    stageChapter(1);
    QCOMPARE(left, contents(staged));
    stageChapter(2);
    QVERIFY(contents(staged) != left);
}

QTEST_MAIN(TestNoPrinter)
#include "tst_noprinter.moc"
