// The faces the program carries: present without any installed font, and reached by the names
// the chapters and the windows use.

#include "platform/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerBookFonts(); }
    void families_data();
    void families();
};

void TestFonts::families_data() {
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the book face") << "Noto Naskh Arabic" << false << "Noto Naskh Arabic";
    QTest::newRow("the book face, bold") << "Noto Naskh Arabic" << true << "Noto Naskh Arabic";
    QTest::newRow("the chapters' Latin font") << "Times New Roman" << false << "Noto Serif";
    QTest::newRow("the windows' font") << windowFontFamily << false << "DejaVu Sans";
}

void TestFonts::families() {
    QFETCH(QString, asked);
    QFETCH(bool, bold);
    QFETCH(QString, shown);
    QFont font(asked);
    font.setBold(bold);
    QCOMPARE(QFontInfo(font).family(), shown);
    QVERIFY(QFontDatabase::applicationFontFamilies(0).size() == 1);
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
