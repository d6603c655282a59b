// SPDX-License-Identifier: MIT
// The rich-text print operation on PDF writer devices: the text block at 300, 600 and 1200 dpi,
// pages that follow each other to the end of the text and no further, the block kept inside the
// printable area, each line once in the text layer, a chapter's header and footer on every page
// with its number, a page that cannot take a line, a device that cannot be opened, a print
// started while one is spooling, and a document dropped while it is.

#include "base/error.h"
#include "content/staging.h"
#include "platform/fonts.h"
#include "print/print.h"
#include "richtext/control/richedit.h"
#include "richtext/pageformatter.h"
#include "richtexttest.h"
#include "support/chapters.h"
#include "support/pdf.h"
#include "support/raised.h"
#include "support/scratch.h"

#include <QPainter>
#include <QPrinter>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr qreal pointsPerInch = 72;

// A PDF file printer on A4 with margins of 10 points all round.
std::unique_ptr<QPrinter> pdfPrinter(const QString &file, int dpi) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(10, 10, 10, 10), QPageLayout::Point));
    printer->setResolution(dpi);
    return printer;
}

// A block of the size in inches in the middle of an A4 page (595 x 842 points).
QRectF centredOnA4(qreal width, qreal height) {
    QRectF block(0, 0, width * pointsPerInch, height * pointsPerInch);
    block.moveCenter(QPointF(595 / 2.0, 842 / 2.0));
    return block;
}

// The pages the formatter makes of the document in the rectangle at the resolution.
int formatterPages(const QTextDocument &document, int dpi, const QRect &rect) {
    PageFormatter formatter;
    QImage device(8, 8, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    int pages = 0;
    for (int p = 0; p != -1;) {
        ++pages;
        QPainter painter(&device);
        const int next = formatter.formatRange(document, painter, p, rect);
        if (next <= p)
            break;
        p = next;
    }
    return pages;
}

// The words of the text layer of the document drawn whole, in one block as wide as `block`
// on one page as tall as a PDF page can be: each line there once, as the PDF writer spells it.
QStringList wholeTextLayer(const QTextDocument &document, int dpi, const QRect &block,
                           const QString &file) {
    auto printer = pdfPrinter(file, dpi);
    printer->setPageLayout(QPageLayout(QPageSize(QSizeF(8.27, 200), QPageSize::Inch),
                                       QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                       QPageLayout::Point));
    QPainter painter(printer.get());
    PageFormatter formatter;
    const QRect tall(block.x(), block.y(), block.width(), printer->height() - block.y());
    if (formatter.formatRange(document, painter, 0, tall) != -1)
        return {}; // the text did not fit
    painter.end();
    printer.reset();
    return pdf::words(pdf::text(file));
}

// A chapter of numbered paragraphs (1001, 1002, ...) under a header that numbers its page by a
// PAGE field and a footer that does by \chpgn.
QByteArray chapterWithHeaderAndFooter(int paragraphs) {
    const auto escaped = [](const QString &text) {
        QByteArray rtf;
        for (const QChar c : text)
            rtf += c.unicode() < 128 ? QByteArray(1, char(c.unicode()))
                                     : "\\u" + QByteArray::number(c.unicode()) + '?';
        return rtf;
    };
    QByteArray rtf = R"({\rtf1\ansi\ansicpg1256\deff0{\fonttbl{\f0\fcharset178 Amiri;}})"
                     R"({\header\pard\qc\f0\fs24 )" +
                     escaped(QStringLiteral("رأس الفصل ")) +
                     R"({\field{\*\fldinst PAGE}{\fldrslt 1}}\par})"
                     R"({\footer\pard\qc\f0\fs24 )" +
                     escaped(QStringLiteral("ذيل الصفحة ")) + R"(\chpgn\par})";
    for (int n = 1; n <= paragraphs; ++n)
        rtf += R"(\pard\rtlpar\f0\fs28 )" +
               escaped(QStringLiteral("الفقرة %1 من نص التجربة").arg(1000 + n)) + "\\par\n";
    return rtf + '}';
}

} // namespace

class TestPrintDevice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void textBlock_data();
    void textBlock();
    void headerAndFooter_data();
    void headerAndFooter();
    void emptyText();
    void numberedAndCentredOnThePaper_data();
    void savedAsPdfAsPrinted_data();
    void savedAsPdfAsPrinted();
    void savedWhereNoFileCanBe();
    void numberedAndCentredOnThePaper();
    void aPageThatTakesNoLine();
    void tableBordersAndShading();
    void aDeviceThatCannotBeOpened();
    void aPrintWhileSpooling();
    void aDocumentDroppedWhileSpooling();

private:
    support::Scratch m_scratch;
    QTemporaryDir m_out;
    RichEdit m_chapter; // the book's longest chapter
};

void TestPrintDevice::initTestCase() {
    registerBookFonts();
    ensureScratchDirectory();
    const QStringList chapters = support::stageEveryChapter(m_out.path());
    QVERIFY(!chapters.isEmpty());
    for (const QString &file : chapters) {
        RichEdit edit;
        edit.LoadFromFile(file);
        if (edit.TextLength() > m_chapter.TextLength())
            m_chapter.LoadFromFile(file);
    }
    QVERIFY(m_chapter.TextLength() > 0);
}

void TestPrintDevice::textBlock_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QRectF>("block"); // in points on the A4 page, its printable area 10 in
    // 600 dpi: 7 x 10.5 inches in the middle of the paper
    QTest::newRow("600") << 600 << centredOnA4(7, 10.5);
    // 1200 dpi: 3.5 x 5.25 inches
    QTest::newRow("1200") << 1200 << centredOnA4(3.5, 5.25);
    // 300 dpi: 14 x 21 inches, ending at the printable area's edges (10, 10 to 585, 832)
    QTest::newRow("300") << 300 << QRectF(QPointF(10, 10), QPointF(585, 832));
}

void TestPrintDevice::textBlock() {
    QFETCH(int, dpi);
    QFETCH(QRectF, block);
    const QString file = m_out.filePath(QStringLiteral("block%1.pdf").arg(dpi));
    auto printer = pdfPrinter(file, dpi);
    // the block in the device's dots, from the printable area's corner
    const qreal scale = dpi / pointsPerInch;
    const QRect dots = QRectF(block.translated(-10, -10).topLeft() * scale, block.size() * scale)
                           .toRect()
                           .intersected(QRect(0, 0, printer->width(), printer->height()));
    printRichText(*m_chapter.document(), QStringLiteral("print"), *printer);
    printer.reset();

    // the block less the foot's line that numbers the page: more pages than the whole block
    // takes, no more than one shortened by an inch
    const int pages = pdf::pageCount(file);
    QVERIFY(pages >= formatterPages(*m_chapter.document(), dpi, dots));
    QVERIFY(pages <= formatterPages(*m_chapter.document(), dpi, dots.adjusted(0, 0, 0, -dpi)));
    QVERIFY(pages > 1);
    // At 72 dpi a pixel of the picture is a point of the page.
    const QRect allowed = block.toAlignedRect().adjusted(-1, -1, 1, 1);
    for (int k = 1; k <= pages; ++k) {
        const QRect ink = pdf::ink(pdf::pageImage(file, k, 72));
        QVERIFY2(allowed.contains(ink), qPrintable(QStringLiteral("page %1: %2,%3 to %4,%5")
                                                       .arg(k)
                                                       .arg(ink.left())
                                                       .arg(ink.top())
                                                       .arg(ink.right())
                                                       .arg(ink.bottom())));
        // right-to-left lines fill the block from its right edge; full pages reach its foot
        QVERIFY2(ink.right() > block.right() - 8,
                 qPrintable(QStringLiteral("page %1: %2").arg(k).arg(ink.right())));
        if (k < pages)
            QVERIFY2(ink.bottom() > block.bottom() - 60,
                     qPrintable(QStringLiteral("page %1: %2").arg(k).arg(ink.bottom())));
    }

    // The chapter's letters are in the text layer, in order. The PDF writer maps a lam-alef
    // ligature back to one letter only and some marks over a letter to none, so lams, alefs and
    // marks are left out of the comparison.
    const QStringList expected = pdf::words(m_chapter.toPlainText());
    // each page's number is in it once beside the text, at the page's foot
    QStringList got = pdf::words(pdf::text(file));
    for (int k = 1; k <= pages; ++k)
        QVERIFY2(got.removeOne(QString::number(k)), qPrintable(QStringLiteral("page %1").arg(k)));
    qInfo("word F1 of the text layer against the chapter: %.4f, of its part within the block "
          "%.4f (%lld words, %lld read back)",
          pdf::wordF1(expected, got), pdf::wordF1(expected, pdf::words(pdf::text(file, block))),
          qlonglong(expected.size()), qlonglong(got.size()));
    // Every line is in the layer once: the pages hold the words of the text drawn whole on one
    // page, no more (no line drawn out of sight at a page's edge) and no fewer.
    const QStringList whole = wholeTextLayer(*m_chapter.document(), dpi, dots,
                                             m_out.filePath(QStringLiteral("whole%1.pdf").arg(dpi)));
    QVERIFY(!whole.isEmpty());
    QCOMPARE(got.size(), whole.size());
    QCOMPARE(pdf::wordF1(whole, got), 1.0);
    const QString want = pdf::skeleton(expected.join(QString()));
    const double kept =
        double(pdf::commonSubsequence(want, pdf::skeleton(got.join(QString())))) / want.size();
    QVERIFY2(kept > 0.995, qPrintable(QString::number(kept)));
}

void TestPrintDevice::headerAndFooter_data() {
    textBlock_data();
}

// On every page the header is above the text and the footer below it, both inside the block,
// each with the page's number; every paragraph's line is printed once.
void TestPrintDevice::headerAndFooter() {
    QFETCH(int, dpi);
    QFETCH(QRectF, block);
    constexpr int paragraphs = 120;
    const auto chapter = readDocument(chapterWithHeaderAndFooter(paragraphs));
    const QString file = m_out.filePath(QStringLiteral("parts%1.pdf").arg(dpi));
    printRichText(*chapter, QStringLiteral("print"), *pdfPrinter(file, dpi));

    const QList<pdf::Page> pages = pdf::pages(file);
    QVERIFY(pages.size() > 1);
    QMap<int, int> printed; // paragraph number: times printed
    for (qsizetype k = 0; k < pages.size(); ++k) {
        const pdf::Page &page = pages.at(k);
        const QString number = QString::number(k + 1);
        QList<QRectF> numbers; // where the page's number is printed
        qreal textTop = 1e9, textBottom = -1e9;
        for (qsizetype w = 0; w < page.words.size(); ++w) {
            const QRectF &box = page.boxes.at(w);
            QVERIFY2(block.adjusted(-1, -1, 1, 1).contains(box),
                     qPrintable(QStringLiteral("page %1: %2").arg(k + 1).arg(page.words.at(w))));
            const int value = page.words.at(w).toInt();
            if (value > 1000) {
                ++printed[value];
                textTop = qMin(textTop, box.top());
                textBottom = qMax(textBottom, box.bottom());
            } else if (page.words.at(w) == number) {
                numbers << box;
            }
        }
        // the header's number above the text, the footer's below it
        QCOMPARE(numbers.size(), 2);
        std::sort(numbers.begin(), numbers.end(),
                  [](const QRectF &a, const QRectF &b) { return a.top() < b.top(); });
        QVERIFY2(numbers.at(0).bottom() < textTop && numbers.at(1).top() > textBottom,
                 qPrintable(QStringLiteral("page %1").arg(k + 1)));
    }
    QCOMPARE(printed.size(), paragraphs);
    QCOMPARE(printed.firstKey(), 1001);
    QCOMPARE(printed.lastKey(), 1000 + paragraphs);
    for (auto it = printed.cbegin(); it != printed.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(QString::number(it.key())));
}

void TestPrintDevice::emptyText() {
    RichEdit empty;
    const QString file = m_out.filePath(QStringLiteral("empty.pdf"));
    printRichText(*empty.document(), QStringLiteral("print"), *pdfPrinter(file, 600));
    QCOMPARE(pdf::pageCount(file), 1);
    QVERIFY(pdf::ink(pdf::pageImage(file, 1, 72)).isEmpty());
    QVERIFY(pdf::words(pdf::text(file)).isEmpty());
}

// A right-to-left table of two 1500-twip columns with borders all round and a shaded cell is
// printed as the screen shows it: its lines where the borders are, the cell's colour under its
// text, and each word of the text layer once.
void TestPrintDevice::tableBordersAndShading() {
    const QByteArray cell = "\\clbrdrt\\brdrs\\brdrw30\\clbrdrl\\brdrs\\brdrw30"
                            "\\clbrdrb\\brdrs\\brdrw30\\clbrdrr\\brdrs\\brdrw30";
    const QByteArray row = "\\trowd\\rtlrow" + cell + "\\cellx1500" + cell;
    const auto document = readDocument(
        "{\\rtf1\\ansi{\\colortbl;\\red200\\green220\\blue240;}\\pard before\\par " + row +
        "\\clcbpat1\\cellx3000\\pard\\intbl A1\\cell B1\\cell\\row " + row +
        "\\cellx3000\\pard\\intbl A2\\cell B2\\cell\\row\\pard after\\par}");
    const QString file = m_out.filePath(QStringLiteral("table.pdf"));
    printRichText(*document, QStringLiteral("print"), *pdfPrinter(file, 600));
    QCOMPARE(pdf::pageCount(file), 1);

    constexpr int dpi = 100;
    const QImage page = pdf::pageImage(file, 1, dpi);
    const auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    QList<int> rows; // the horizontal lines at least 90 % of the table's width long
    for (int y = 0; y < page.height(); ++y) {
        int n = 0;
        for (int x = 0; x < page.width(); ++x)
            n += dark(x, y);
        if (n >= 3000 * dpi / 1440 * 9 / 10 && (rows.isEmpty() || y > rows.last() + 3))
            rows << y;
    }
    QCOMPARE(rows.size(), 3); // its top, its foot and the line between its rows
    QList<int> columns; // the vertical lines from its top to its foot
    for (int x = 0; x < page.width(); ++x) {
        int n = 0;
        for (int y = rows.first(); y <= rows.last(); ++y)
            n += dark(x, y);
        if (n >= (rows.last() - rows.first()) * 9 / 10 && (columns.isEmpty() || x > columns.last() + 3))
            columns << x;
    }
    QCOMPARE(columns.size(), 3);
    const int column = 1500 * dpi / 1440;
    QVERIFY2(qAbs(columns.at(1) - columns.at(0) - column) <= 2 && qAbs(columns.at(2) - columns.at(1) - column) <= 2,
             qPrintable(QStringLiteral("%1 %2 %3").arg(columns.at(0)).arg(columns.at(1)).arg(columns.at(2))));
    // the shading fills the second cell of the first row, on the left
    int shaded = 0;
    for (int y = rows.at(0); y < rows.at(1); ++y) {
        for (int x = columns.at(0); x < columns.at(1); ++x)
            shaded += qAbs(qGray(page.pixel(x, y)) - qGray(qRgb(200, 220, 240))) < 8;
    }
    QVERIFY2(shaded > column * (rows.at(1) - rows.at(0)) / 2, qPrintable(QString::number(shaded)));
    QStringList words = pdf::words(pdf::text(file));
    words.removeOne(QStringLiteral("1")); // the page's number
    words.sort();
    QCOMPARE(words, (QStringList{"A1", "A2", "B1", "B2", "after", "before"}));
}

// On paper a quarter inch tall the block ends 50 dots below its top, less than a line: the
// print gives one page and stops instead of starting page after page.
void TestPrintDevice::aPageThatTakesNoLine() {
    const QString file = m_out.filePath(QStringLiteral("strip.pdf"));
    auto printer = pdfPrinter(file, 600);
    printer->setPageLayout(QPageLayout(QPageSize(QSizeF(4, 0.25), QPageSize::Inch),
                                       QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    printRichText(*m_chapter.document(), QStringLiteral("print"), *printer);
    printer.reset();
    QCOMPARE(pdf::pageCount(file), 1);
}

void TestPrintDevice::aDeviceThatCannotBeOpened() {
    auto printer = pdfPrinter(m_out.filePath(QStringLiteral("no/such/dir/out.pdf")), 600);
    QCOMPARE(raised([&] { printRichText(*m_chapter.document(), QStringLiteral("print"), *printer); }),
             QStringLiteral("Printer selected is not valid"));
    // nothing is left half begun: the next print goes through
    const QString file = m_out.filePath(QStringLiteral("after.pdf"));
    printRichText(*m_chapter.document(), QStringLiteral("print"), *pdfPrinter(file, 600));
    QVERIFY(pdf::pageCount(file) > 1);
}

// Between pages the event loop runs; a print started from there fails and the running job
// goes on to its last page.
void TestPrintDevice::aPrintWhileSpooling() {
    const QString file = m_out.filePath(QStringLiteral("running.pdf"));
    const QString second = m_out.filePath(QStringLiteral("second.pdf"));
    QStringList nested;
    QTimer::singleShot(0, this, [&] {
        nested << raised([&] {
            printRichText(*m_chapter.document(), QStringLiteral("print"), *pdfPrinter(second, 600));
        });
        nested << raised([&] { printRichText(*m_chapter.document(), QStringLiteral("print")); }); // default printer
    });
    auto printer = pdfPrinter(file, 600);
    printRichText(*m_chapter.document(), QStringLiteral("print"), *printer);
    printer.reset();
    QCOMPARE(nested, QStringList(2, QStringLiteral("Printing in progress")));
    QVERIFY(!QFile::exists(second));
    // as many pages as the same print undisturbed
    const QString alone = m_out.filePath(QStringLiteral("alone.pdf"));
    printRichText(*m_chapter.document(), QStringLiteral("print"), *pdfPrinter(alone, 600));
    QCOMPARE(pdf::pageCount(file), pdf::pageCount(alone));
}

// A document its owner drops between pages ends the job with the pages printed before.
void TestPrintDevice::aDocumentDroppedWhileSpooling() {
    const QString file = m_out.filePath(QStringLiteral("dropped.pdf"));
    QTextDocument *document = m_chapter.document()->clone();
    QTimer::singleShot(0, this, [document] { delete document; });
    auto printer = pdfPrinter(file, 600);
    const QRect dots = PageRect.intersected(QRect(0, 0, printer->width(), printer->height()));
    QVERIFY(formatterPages(*document, 600, dots) > 1);
    printRichText(*document, QStringLiteral("print"), *printer);
    printer.reset();
    QCOMPARE(pdf::pageCount(file), 1);
}

void TestPrintDevice::numberedAndCentredOnThePaper_data() {
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QMarginsF>("margins"); // the printable area's, in points: uneven on purpose
    QTest::newRow("A4") << QPageSize::A4 << QMarginsF(10, 12, 30, 20);
    QTest::newRow("Letter") << QPageSize::Letter << QMarginsF(18, 18, 18, 18);
    QTest::newRow("Letter, wide left margin") << QPageSize::Letter << QMarginsF(40, 10, 5, 10);
}

// Justified paragraphs fill the block from edge to edge, so the words' extremes on a page are
// the block's sides: equal margins on the paper within a millimetre, whatever the printable
// area; each page's number stands at its foot, centred on the paper.
void TestPrintDevice::numberedAndCentredOnThePaper() {
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QMarginsF, margins);
    constexpr qreal millimetre = 72 / 25.4;
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    justified.setLayoutDirection(Qt::RightToLeft);
    for (int p = 0; p < 40; ++p) {
        cursor.insertBlock(justified);
        for (int w = 0; w < 60; ++w)
            cursor.insertText(QStringLiteral("كتب الولد رسالة طويلة "));
    }
    const QString file = m_out.filePath(QStringLiteral("centred.pdf"));
    auto printer = pdfPrinter(file, 600);
    printer->setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Portrait, margins,
                                       QPageLayout::Point));
    printRichText(document, QStringLiteral("print"), *printer);
    printer.reset();

    const QList<pdf::Page> pages = pdf::pages(file);
    QVERIFY(pages.size() > 1);
    for (qsizetype k = 0; k < pages.size(); ++k) {
        const pdf::Page &page = pages.at(k);
        const QString where = QStringLiteral("page %1").arg(k + 1);
        qsizetype number = -1;
        qreal left = 1e9, right = -1e9;
        for (qsizetype w = 0; w < page.words.size(); ++w) {
            if (page.words.at(w) == QString::number(k + 1)) {
                number = w;
                continue;
            }
            left = qMin(left, page.boxes.at(w).left());
            right = qMax(right, page.boxes.at(w).right());
        }
        QVERIFY2(number >= 0, qPrintable(where));
        QVERIFY2(qAbs(left - (page.size.width() - right)) < millimetre,
                 qPrintable(QStringLiteral("%1: %2 and %3").arg(where).arg(left).arg(page.size.width() - right)));
        QVERIFY2(qAbs(right - left - 7 * pointsPerInch) < millimetre, qPrintable(where));
        const QRectF box = page.boxes.at(number);
        QVERIFY2(qAbs(box.center().x() - page.size.width() / 2) < millimetre, qPrintable(where));
        for (const QRectF &word : page.boxes)
            QVERIFY2(word.bottom() <= box.bottom(), qPrintable(where));
    }
}

void TestPrintDevice::savedAsPdfAsPrinted_data() {
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QMarginsF>("margins");
    QTest::newRow("A4, a printer's margins") << QPageSize::A4 << QMarginsF(12, 12, 12, 12);
    QTest::newRow("Letter, none") << QPageSize::Letter << QMarginsF();
}

// The PDF kept has the printed pages, pixel for pixel; a file already there is replaced by it.
void TestPrintDevice::savedAsPdfAsPrinted() {
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QMarginsF, margins);
    const QPageLayout layout(QPageSize(paper), QPageLayout::Portrait, margins, QPageLayout::Point);
    const QString printed = m_out.filePath(QStringLiteral("printed.pdf"));
    auto printer = pdfPrinter(printed, 600);
    printer->setPageLayout(layout);
    printRichText(*m_chapter.document(), QStringLiteral("print"), *printer);
    printer.reset();

    const QString saved = m_out.filePath(QStringLiteral("saved.pdf"));
    QFile old(saved);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(1 << 20, 'x')); // longer than the PDF: a write over it would leave a tail
    old.close();
    savePdf(*m_chapter.document(), QStringLiteral("print"), layout, saved);
    QFile replaced(saved);
    QVERIFY(replaced.open(QIODevice::ReadOnly));
    QVERIFY(replaced.size() < (1 << 20) && !replaced.readAll().contains("xxxx"));
    const int pages = pdf::pageCount(printed);
    QVERIFY(pages > 1);
    QCOMPARE(pdf::pageCount(saved), pages);
    for (int k = 1; k <= pages; ++k)
        QVERIFY2(pdf::pageImage(saved, k, 100) == pdf::pageImage(printed, k, 100),
                 qPrintable(QStringLiteral("page %1").arg(k)));
    // nothing beside it is left behind
    QCOMPARE(QDir(m_out.path()).entryList({QStringLiteral("saved*")}, QDir::Files),
             QStringList{QStringLiteral("saved.pdf")});
}

void TestPrintDevice::savedWhereNoFileCanBe() {
    const QString path = m_out.filePath(QStringLiteral("no/such/folder/chapter.pdf"));
    QCOMPARE(raised([&] {
                 savePdf(*m_chapter.document(), QStringLiteral("print"), paperWithoutPrinter(), path);
             }),
             QStringLiteral("Cannot create file ") + path);
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestPrintDevice)
#include "tst_printdevice.moc"
