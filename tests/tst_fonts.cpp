// SPDX-License-Identifier: MIT
// The faces the program carries: present without any installed font, and reached by the names
// the chapters and the windows use.

#include "platform/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QResource>
#include <QtTest>

class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerBookFonts(); }
    void families_data();
    void families();
    void storedInPlace();
};

void TestFonts::families_data() {
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("file"); // the embedded face that must draw it
    QTest::newRow("the book face") << "Noto Naskh Arabic" << false << "Noto Naskh Arabic"
                                   << "NotoNaskhArabic-Regular.ttf";
    QTest::newRow("the book face, bold") << "Noto Naskh Arabic" << true << "Noto Naskh Arabic"
                                         << "NotoNaskhArabic-Bold.ttf";
    QTest::newRow("the chapters' Latin font") << "Times New Roman" << false << "Noto Serif"
                                              << "NotoSerif-Regular.ttf";
    QTest::newRow("the windows' font") << windowFontFamily << false << "DejaVu Sans"
                                       << "DejaVuSans.ttf";
}

void TestFonts::families() {
    QFETCH(QString, asked);
    QFETCH(bool, bold);
    QFETCH(QString, shown);
    QFETCH(QString, file);
    QFont font(asked);
    font.setBold(bold);
    QCOMPARE(QFontInfo(font).family(), shown);
    // The face drawn is the file itself, not a synthesised bold of the regular one: the two
    // agree on the font header, which holds the file's own checksum adjustment.
    const QRawFont embedded(QStringLiteral(":/fonts/") + file, 12);
    QVERIFY2(embedded.isValid(), qPrintable(file));
    QCOMPARE(QRawFont::fromFont(font).fontTable("head"), embedded.fontTable("head"));
    QVERIFY(QFontDatabase::applicationFontFamilies(0).size() == 1);
}

// The faces are registered over the resources' own bytes, which only works without a copy when
// they are stored as they are.
void TestFonts::storedInPlace() {
    const QStringList files = QDir(QStringLiteral(":/fonts")).entryList(QDir::Files);
    QCOMPARE(files.size(), 8);
    for (const QString &file : files) {
        const QResource face(QStringLiteral(":/fonts/") + file);
        QCOMPARE(face.compressionAlgorithm(), QResource::NoCompression);
        QCOMPARE(QFontDatabase::applicationFontFamilies(int(files.indexOf(file))).size(), 1);
    }
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
