// SPDX-License-Identifier: MIT
// The faces the program carries: present without any installed font, and reached by the names
// the chapters and the windows use.

#include "platform/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QResource>
#include <QPainterPath>
#include <QTextLayout>
#include <QtTest>

class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerBookFonts(); }
    void families_data();
    void families();
    void storedInPlace();
    void bareFacesDrawNoMarks_data();
    void bareFacesDrawNoMarks();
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
    QTest::newRow("the classic face") << "Amiri" << false << "Amiri" << "Amiri-Regular.ttf";
    QTest::newRow("the classic face, bold") << "Amiri" << true << "Amiri" << "Amiri-Bold.ttf";
    QTest::newRow("the bare book face") << bareBookFontFamily << false << bareBookFontFamily
                                        << "BareNaskh-Regular.ttf";
    QTest::newRow("the bare book face, bold") << bareBookFontFamily << true << bareBookFontFamily
                                              << "BareNaskh-Bold.ttf";
    QTest::newRow("the bare classic face") << bareAmiriFontFamily << false << bareAmiriFontFamily
                                           << "BareAmiri-Regular.ttf";
    QTest::newRow("the bare classic face, bold")
        << bareAmiriFontFamily << true << bareAmiriFontFamily << "BareAmiri-Bold.ttf";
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
    QCOMPARE(files.size(), 14);
    for (const QString &file : files) {
        const QResource face(QStringLiteral(":/fonts/") + file);
        QCOMPARE(face.compressionAlgorithm(), QResource::NoCompression);
        QCOMPARE(QFontDatabase::applicationFontFamilies(int(files.indexOf(file))).size(), 1);
    }
}

void TestFonts::bareFacesDrawNoMarks_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("bare");
    QTest::addColumn<bool>("bold");
    for (bool bold : {false, true}) {
        const char *weight = bold ? ", bold" : "";
        QTest::addRow("the book face%s", weight) << bookFontFamily << bareBookFontFamily << bold;
        QTest::addRow("the classic face%s", weight) << amiriFontFamily << bareAmiriFontFamily << bold;
    }
}

// A vowelled line in a bare face is the face's own, glyph for glyph and place for place, but
// for the marks, which draw nothing; its letters still draw, joined as in the face.
void TestFonts::bareFacesDrawNoMarks() {
    QFETCH(QString, face);
    QFETCH(QString, bare);
    QFETCH(bool, bold);
    const QString vowelled = QStringLiteral("كَتَبَ الوَلَدُ الدَّرْسَ فِي البَيْتِ");
    QString plain = vowelled;
    plain.removeIf([](QChar c) { return c.unicode() >= 0x064B && c.unicode() <= 0x0652; });
    auto shaped = [bold](const QString &family, const QString &text) {
        QFont font(family, 20);
        font.setBold(bold);
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        return layout.glyphRuns();
    };
    const QList<QGlyphRun> own = shaped(face, vowelled);
    const QList<QGlyphRun> drawn = shaped(bare, vowelled);
    QCOMPARE(drawn.size(), 1);
    QCOMPARE(drawn[0].glyphIndexes(), own[0].glyphIndexes());
    QCOMPARE(drawn[0].positions(), own[0].positions());
    // Only the marks' glyphs are empty (a pair of marks may be one glyph): what is left draws
    // as the unvowelled line does in the face itself.
    const QRawFont raw = drawn[0].rawFont();
    int empty = 0;
    for (quint32 glyph : drawn[0].glyphIndexes())
        empty += raw.pathForGlyph(glyph).isEmpty();
    QVERIFY(empty > int(vowelled.size() - plain.size()) / 2);
    const QList<QGlyphRun> bareLetters = shaped(face, plain);
    QList<quint32> inked;
    for (quint32 glyph : drawn[0].glyphIndexes())
        if (!raw.pathForGlyph(glyph).isEmpty())
            inked << glyph;
    QList<quint32> letters;
    for (quint32 glyph : bareLetters[0].glyphIndexes())
        if (!bareLetters[0].rawFont().pathForGlyph(glyph).isEmpty())
            letters << glyph;
    QCOMPARE(inked, letters);
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
