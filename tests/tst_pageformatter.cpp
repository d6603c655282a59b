// SPDX-License-Identifier: MIT
// The page formatter: pages follow each other without a gap or an empty last page, at the
// device's resolution, right-to-left paragraphs drawn on the right as on screen.

#include "platform/fonts.h"
#include "richtext/pageformatter.h"
#include "richtexttest.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int dpi = 600;
const QRect pageRect(100, 100, 4200, 6300); // the print's rectangle, in dots

QImage page(int resolution, QSize size = {4400, 6500}) {
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(resolution / 0.0254));
    image.setDotsPerMeterY(qRound(resolution / 0.0254));
    image.fill(Qt::white);
    return image;
}

QByteArray chapter(int paragraphs) {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1256{\\fonttbl{\\f1\\fcharset178 Amiri;}}";
    for (int i = 0; i < paragraphs; ++i)
        rtf += "\\pard\\rtlpar\\qj\\sa120\\f1\\fs28 \\'c7\\'e1\\'c8\\'cd\\'d1 "
               "\\'e6\\'c7\\'e1\\'d1\\'ed\\'cd "
               "\\'e6\\'c7\\'e1\\'e3\\'e1\\'cd \\'dd\\'ed \\'c3\\'cd\\'e6\\'c7\\'d6 "
               "\\'e6\\'c7\\'d3\\'da\\'c9 " +
               QByteArray::number(i) + "\\par ";
    return rtf + "}";
}

// The positions where the pages of the document begin, as the print loop walks them.
QList<int> pageStarts(const QTextDocument &document, int resolution, const QRect &rect) {
    PageFormatter formatter;
    QImage image = page(resolution, {8, 8}); // only the resolution matters here
    QList<int> starts;
    for (int p = 0; p != -1 && starts.size() < 1000;) {
        starts << p;
        QPainter painter(&image);
        const int next = formatter.formatRange(document, painter, p, rect);
        if (next == p)
            break;
        p = next;
    }
    return starts;
}

bool hasInk(const QImage &image, const QRect &area) {
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

} // namespace

class TestPageFormatter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerBookFonts(); }
    void pagesFollowEachOther();
    void noPageAfterTheLastCharacter();
    void textRunsOut_data();
    void textRunsOut();
    void rectangleTooSmallForALine();
    void followsTheResolution();
    void rightToLeftOnTheRight();
    void tableCellsWhereTheyStand();
    void layoutFollowsTheDocument();
    void pdfPages();
};

void TestPageFormatter::pagesFollowEachOther() {
    const auto document = readDocument(chapter(120));
    const QList<int> starts = pageStarts(*document, dpi, pageRect);
    QVERIFY2(starts.size() > 2, qPrintable(QString::number(starts.size())));
    for (int k = 1; k < starts.size(); ++k)
        QVERIFY(starts.at(k) > starts.at(k - 1));
    // page k begins at a line start, where page k - 1 stopped: a formatter started there
    // afresh draws the same page and stops where the walk stopped
    for (int k = 1; k < starts.size(); ++k) {
        PageFormatter fresh;
        QImage image = page(dpi, k < 3 ? QSize(4400, 6500) : QSize(8, 8));
        QPainter painter(&image);
        const int next = k + 1 < starts.size() ? starts.at(k + 1) : -1;
        QCOMPARE(fresh.formatRange(*document, painter, starts.at(k), pageRect), next);
        painter.end();
        if (k < 3)
            QVERIFY(hasInk(image, pageRect));
    }
    QVERIFY(starts.last() < document->characterCount() - 1);
}

// A rectangle just tall enough for the whole text gives one page, not a page and an empty one.
void TestPageFormatter::noPageAfterTheLastCharacter() {
    const auto document = readDocument(chapter(6));
    int low = 1;
    int high = pageRect.height();
    QCOMPARE(pageStarts(*document, dpi, QRect(100, 100, 4200, high)).size(), 1);
    while (low < high) { // the least height that holds everything
        const int mid = (low + high) / 2;
        if (pageStarts(*document, dpi, QRect(100, 100, 4200, mid)).size() == 1)
            high = mid;
        else
            low = mid + 1;
    }
    QCOMPARE(pageStarts(*document, dpi, QRect(100, 100, 4200, high)), QList<int>{0});
    const QList<int> two = pageStarts(*document, dpi, QRect(100, 100, 4200, high - 1));
    QCOMPARE(two.size(), 2);
    QVERIFY(two.at(1) > 0);
}

// Where nothing is left beyond the page, the formatter says the text ran out.
void TestPageFormatter::textRunsOut_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("start");
    QTest::newRow("an empty document") << QByteArray("{\\rtf1}") << 0;
    QTest::newRow("a start at the end") << QByteArray("{\\rtf1 abc}") << 3;
    QTest::newRow("a short text from its start") << QByteArray("{\\rtf1 abc}") << 0;
}

void TestPageFormatter::textRunsOut() {
    QFETCH(QByteArray, rtf);
    QFETCH(int, start);
    const auto document = readDocument(rtf);
    PageFormatter formatter;
    QImage image = page(dpi);
    QPainter painter(&image);
    QCOMPARE(formatter.formatRange(*document, painter, start, pageRect), -1);
}

void TestPageFormatter::rectangleTooSmallForALine() {
    const auto document = readDocument(chapter(3));
    PageFormatter formatter;
    QImage image = page(dpi);
    QPainter painter(&image);
    QCOMPARE(formatter.formatRange(*document, painter, 0, QRect(100, 100, 4200, 5)), 0);
    painter.end();
    QVERIFY(!hasInk(image, image.rect()));
}

// The rectangle is in the device's dots: at 300 dots an inch it is twice as large on paper,
// so the same text takes fewer pages.
void TestPageFormatter::followsTheResolution() {
    const auto document = readDocument(chapter(120));
    const int at600 = int(pageStarts(*document, 600, pageRect).size());
    const int at300 = int(pageStarts(*document, 300, pageRect).size());
    const int at1200 = int(pageStarts(*document, 1200, pageRect).size());
    QVERIFY2(at300 < at600 && at600 < at1200,
             qPrintable(QStringLiteral("%1 %2 %3").arg(at300).arg(at600).arg(at1200)));
}

void TestPageFormatter::rightToLeftOnTheRight() {
    const QRect rect(100, 100, 4200, 600);
    const QRect leftHalf(rect.left(), rect.top(), rect.width() / 2, rect.height());
    const QRect rightHalf(rect.center().x(), rect.top(), rect.width() / 2, rect.height());
    for (const bool rtl : {true, false}) {
        const auto document =
            readDocument(rtl ? "{\\rtf1\\ansicpg1256 \\rtlpar\\f0\\fs28 \\'c7\\'e1\\'c8\\'cd\\'d1}"
                             : "{\\rtf1 \\ltrpar\\f0\\fs28 sea}");
        PageFormatter formatter;
        QImage image = page(dpi);
        QPainter painter(&image);
        QCOMPARE(formatter.formatRange(*document, painter, 0, rect), -1);
        painter.end();
        QCOMPARE(hasInk(image, rightHalf), rtl);
        QCOMPARE(hasInk(image, leftHalf), !rtl);
    }
}

// A cell's text is printed in its cell: the second column begins two inches in.
void TestPageFormatter::tableCellsWhereTheyStand() {
    const QRect rect(100, 100, 4200, 1200);
    const auto document = readDocument("{\\rtf1 \\trowd\\cellx2880\\cellx5760\\pard\\intbl\\fs28 "
                                       "\\cell \\cell\\row\\pard\\intbl\\fs28 \\cell x\\cell\\row}");
    PageFormatter formatter;
    QImage image = page(dpi);
    QPainter painter(&image);
    QCOMPARE(formatter.formatRange(*document, painter, 0, rect), -1);
    painter.end();
    const int inch = dpi;
    QVERIFY(hasInk(image, QRect(rect.left() + 2 * inch, rect.top(), inch, rect.height())));
    QVERIFY(!hasInk(image, QRect(rect.left(), rect.top(), 2 * inch - 20, rect.height())));
}

void TestPageFormatter::layoutFollowsTheDocument() {
    auto document = readDocument(chapter(3));
    PageFormatter formatter;
    QImage image = page(dpi);
    QPainter painter(&image);
    QCOMPARE(formatter.formatRange(*document, painter, 0, pageRect), -1);
    // The same document grown past a page is laid out anew: now it breaks.
    QTextCursor cursor(document.get());
    cursor.movePosition(QTextCursor::End);
    for (int k = 0; k < 200; ++k)
        cursor.insertText(QStringLiteral("\nسطر بعد سطر"));
    const int next = formatter.formatRange(*document, painter, 0, pageRect);
    QVERIFY2(next > 0, qPrintable(QString::number(next)));
}

// A real paginated device: each page of a PDF gets the next part of the text.
void TestPageFormatter::pdfPages() {
    const auto document = readDocument(chapter(120));
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath("print.pdf"));
    writer.setResolution(dpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    PageFormatter formatter;
    QList<int> starts;
    for (int p = 0; p != -1;) {
        starts << p;
        p = formatter.formatRange(*document, painter, p, pageRect);
        if (p != -1)
            writer.newPage();
    }
    painter.end();
    QCOMPARE(starts, pageStarts(*document, dpi, pageRect));
    QVERIFY(QFileInfo(dir.filePath("print.pdf")).size() > 1000);
}

QTEST_MAIN(TestPageFormatter)
#include "tst_pageformatter.moc"
