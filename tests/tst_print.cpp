// SPDX-License-Identifier: MIT
// Printing on the real default printer, a CUPS queue on cups-pdf: the reader's print hot-spot
// and the whole-book print, each job checked in the queue (completed, titled "print") and in
// the PDF cups-pdf wrote for it. That PDF passed through PostScript on its way, which leaves
// its fonts without a text layer, so its pages are compared with the same job written by Qt's
// PDF writer in-process, whose text is read back and compared with the chapter's.

#include "content/staging.h"
#include "gui/gui.h"
#include "platform/application.h"
#include "platform/hotspot.h"
#include "platform/listbox.h"
#include "print/print.h"
#include "richtext/control/richedit.h"
#include "support/chapters.h"
#include "support/cups.h"
#include "windows/book.h"
#include "windows/main.h"
#include "windows/windowset.h"
#include "windows/work.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <optional>
#include <unistd.h>

namespace {

constexpr int pictureDpi = 24; // enough to tell pages apart, cheap to read
constexpr int jobTimeoutMs = 240000;

QPageLayout defaultPrinterLayout() {
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    printer.setResolution(600);
    return printer.pageLayout();
}

// The job as the default printer takes it, written by the PDF writer to the file instead.
QString sameJobInProcess(RichEdit &edit, const QString &file) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageLayout(defaultPrinterLayout());
    printer.setResolution(600);
    printRichText(*edit.document(), QStringLiteral("print"), printer);
    return file;
}

// Runs fn on the save dialog once it is up, from inside its loop.
void whenSaveDialog(std::function<void(QFileDialog *)> fn) {
    auto *poll = new QTimer(bookf);
    QObject::connect(poll, &QTimer::timeout, bookf, [poll, fn = std::move(fn)] {
        auto *dialog = bookf->findChild<QFileDialog *>(QStringLiteral("SavePdf"));
        if (dialog && dialog->isVisible()) {
            poll->stop();
            poll->deleteLater();
            fn(dialog);
        }
    });
    poll->start(20);
}

// Ctrl+Shift+S in the reader's text, the reader the active window again after a dialog.
void pressSave() {
    bookf->activateWindow();
    QTRY_VERIFY(QApplication::activeWindow() == bookf);
    bookf->RichEdit1->setFocus();
    gui::commandKey(bookf->RichEdit1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
}

// The name typed into the dialog's file name box, as the user types it.
void typeName(QFileDialog *dialog, const QString &name) {
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setText(name);
}

// The pages of the two files are the same, pixel for pixel.
bool samePages(const QString &a, const QString &b) {
    const int pages = pdf::pageCount(a);
    if (pages < 1 || pages != pdf::pageCount(b))
        return false;
    for (int k = 1; k <= pages; ++k) {
        if (pdf::pageImage(a, k, 72) != pdf::pageImage(b, k, 72))
            return false;
    }
    return true;
}

QByteArray bytesOf(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<QImage> pictures(const QString &file) {
    QList<QImage> result;
    for (int k = 1, n = pdf::pageCount(file); k <= n; ++k)
        result << pdf::pageImage(file, k, pictureDpi);
    return result;
}

// The index of the picture most like `page`.
qsizetype likest(const QImage &page, const QList<QImage> &candidates) {
    qsizetype best = -1;
    double least = 256;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const double d = pdf::difference(page, candidates.at(i));
        if (d < least) {
            least = d;
            best = i;
        }
    }
    return best;
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void chapterPrint_data();
    void chapterPrint();
    void chapterPrintBeforeAnyChapter();
    void footnotesAtTheFootOfTheirPage();
    void wholeBook();
    void wholeBookOfNoChapters();
    void aRemovedDefaultIsNoticedAtTheNextPrint();
    void aQueueThatCannotPrintIsNamed_data();
    void saveAsPdf();
    void aQueueThatCannotPrintIsNamed();

private:
    // Waits for the jobs sent since the test began to end; returns them.
    QList<cups::Job> endedJobs(int expected);
    // The job's cups-pdf file holds the pages of `expected`, page for page.
    void comparePages(const cups::Job &job, const QString &expected);
    void clickPrint();

    // A queue of the test's own (the shared ones keep their state), made the user's default.
    QString ownDefaultQueue();

    QString m_printer;
    bool m_ownQueue = false; // m_printer is the suite's own queue, removed at its end
    bool m_answerMyself = false; // the test answers the message boxes itself
    int m_lastJob = 0;
    QTemporaryDir m_out;
    std::optional<gui::Session> m_session;
};

void TestPrint::initTestCase() {
    const QString why = cups::missing();
    if (!why.isEmpty()) {
        if (qgetenv("CI") == "true")
            QFAIL(qPrintable(why));
        QSKIP(qPrintable(why));
    }
    m_printer = cups::defaultPrinter();
    // Others print on the shared queue meanwhile: where it may, the suite prints on a cups-pdf
    // queue of its own, the user's default for this process alone, so the jobs it counts are its.
    if (::geteuid() != 0)
        return;
    const QString own = QStringLiteral("Qavelund_Test_PDF_%1").arg(QCoreApplication::applicationPid());
    if (QProcess::execute(QStringLiteral("lpadmin"),
                          {QStringLiteral("-p"), own, QStringLiteral("-E"), QStringLiteral("-v"),
                           QStringLiteral("cups-pdf:/"), QStringLiteral("-m"),
                           QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd")}) == 0) {
        m_printer = own;
        m_ownQueue = true;
        qputenv("PRINTER", own.toLocal8Bit());
    }
}

void TestPrint::cleanupTestCase() {
    if (m_ownQueue)
        QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), m_printer});
}

void TestPrint::init() {
    m_session.emplace([this] { return !m_answerMyself; });
    createWindows(m_session->app);
    m_lastJob = cups::lastJob(m_printer);
}

void TestPrint::cleanup() {
    QVERIFY2(m_session->boxes.seen.isEmpty(),
             qPrintable(m_session->boxes.texts().join(QLatin1Char('|'))));
    m_session.reset();
}

QList<cups::Job> TestPrint::endedJobs(int expected) {
    QList<cups::Job> jobs;
    QElapsedTimer waited;
    waited.start();
    do {
        QTest::qWait(200);
        jobs = cups::jobsAfter(m_printer, m_lastJob);
    } while ((jobs.size() < expected || !cups::allEnded(jobs)) && waited.elapsed() < jobTimeoutMs);
    return jobs;
}

void TestPrint::comparePages(const cups::Job &job, const QString &expected) {
    QCOMPARE(job.name, QStringLiteral("print"));
    QCOMPARE(job.state, QStringLiteral("completed"));
    const QString printed = cups::outputOf(job.id);
    QVERIFY2(
        !printed.isEmpty(),
        qPrintable(
            QStringLiteral("no file of job %1 in %2").arg(job.id).arg(cups::outputDirectory())));
    const QList<QImage> got = pictures(printed);
    const QList<QImage> want = pictures(expected);
    QCOMPARE(got.size(), want.size());
    // the printer's own paper
    const QSizeF paper = defaultPrinterLayout().fullRect(QPageLayout::Point).size();
    for (const pdf::Page &page : pdf::pages(printed))
        QVERIFY(qAbs(page.size.width() - paper.width()) < 1 &&
                qAbs(page.size.height() - paper.height()) < 1);
    // 7 x 10.5 inches in the middle of the paper, within the printable area; a pixel is 3 points
    const QRectF area = defaultPrinterLayout().paintRect(QPageLayout::Point);
    QRectF block(QPointF(0, 0), QSizeF(7 * 72, 10.5 * 72));
    block.moveCenter(defaultPrinterLayout().fullRect(QPageLayout::Point).center());
    block = block.intersected(area);
    const qreal scale = pictureDpi / 72.0;
    const QRect allowed = QRectF(block.topLeft() * scale, block.size() * scale)
                              .toAlignedRect()
                              .adjusted(-1, -1, 1, 1);
    for (qsizetype k = 0; k < got.size(); ++k) {
        QCOMPARE(likest(got.at(k), want), k);
        const QRect ink = pdf::ink(got.at(k));
        QVERIFY2(allowed.contains(ink) || ink.isEmpty(),
                 qPrintable(QStringLiteral("page %1").arg(k + 1)));
    }
}

void TestPrint::clickPrint() {
    bookf->Show();
    QVERIFY(QTest::qWaitForWindowExposed(bookf));
    const QRect spot = bookf->hotSpot("Label5")->geometry();
    gui::click(bookf, spot.center());
}

void TestPrint::chapterPrint_data() {
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::newRow("chapter 3") << 3 << 0 << 0;
    QTest::newRow("chapter 1, part of it selected") << 1 << 200 << 300;
}

// The whole text the view holds, whatever part of it is selected, in one job.
void TestPrint::chapterPrint() {
    QFETCH(int, chapter);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    bookf->RichEdit1->LoadFromFile(stageChapter(chapter));
    bookf->RichEdit1->SetSelStart(selectionStart);
    bookf->RichEdit1->SetSelLength(selectionLength);
    const QString expected = sameJobInProcess(
        *bookf->RichEdit1, m_out.filePath(QStringLiteral("chapter%1.pdf").arg(chapter)));
    QVERIFY(pdf::pageCount(expected) > 1);
    QCOMPARE(bookf->RichEdit1->SelLength(), selectionLength);

    clickPrint();
    // said on the reader's quiet line, once the spooler has the job
    const QLabel *notice = bookf->findChild<QLabel *>(QStringLiteral("Notice"));
    QVERIFY(notice);
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 20000);
    QCOMPARE(notice->text(), QStringLiteral("أُرسل الفصل إلى الطابعة ") + m_printer);
    const QList<cups::Job> jobs = endedJobs(1);
    QCOMPARE(jobs.size(), 1);
    QVERIFY(cups::jobsAfter(m_printer, m_lastJob).size() == 1);
    comparePages(jobs.first(), expected);

    // what the pages say is the chapter the reader holds (lam-alef and marks: see tst_printdevice)
    const QString want = pdf::skeleton(pdf::words(bookf->RichEdit1->toPlainText()).join(QString()));
    const QString have = pdf::skeleton(pdf::words(pdf::text(expected)).join(QString()));
    QVERIFY(double(pdf::commonSubsequence(want, have)) / want.size() > 0.995);
}

void TestPrint::chapterPrintBeforeAnyChapter() {
    QCOMPARE(bookf->RichEdit1->TextLength(), 0);
    clickPrint();
    const QList<cups::Job> jobs = endedJobs(1);
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs.first().name, QStringLiteral("print"));
    const QString printed = cups::outputOf(jobs.first().id);
    QCOMPARE(pdf::pageCount(printed), 1);
    QVERIFY(pdf::ink(pdf::pageImage(printed, 1, pictureDpi)).isEmpty());
}

// Each note at the foot of the page its mark stands on, below the text and under a short rule
// at the right; a note longer than a page goes on at the foot of the next, the notes after it
// below it; nothing printed twice or lost, every page numbered at its foot.
void TestPrint::footnotesAtTheFootOfTheirPage() {
    constexpr int paragraphs = 100;
    const QList<int> marks{3, 5, 40, 41, 70, 70};
    const QList<int> words{5, 30, 1500, 4, 6, 40}; // the third longer than a page
    const QString rtf = m_out.filePath(QStringLiteral("notes.rtf"));
    QFile file(rtf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(support::chapterWithNotes(paragraphs, marks, words));
    file.close();
    bookf->RichEdit1->LoadFromFile(rtf);
    const QString expected = sameJobInProcess(*bookf->RichEdit1, m_out.filePath(QStringLiteral("notes.pdf")));
    clickPrint();
    const QList<cups::Job> jobs = endedJobs(1);
    QCOMPARE(jobs.size(), 1);
    comparePages(jobs.first(), expected);

    const QList<pdf::Page> pages = pdf::pages(expected);
    QVERIFY(pages.size() > 3);
    QMap<int, int> pageOf;   // a paragraph's or a note word's number: the page it is on
    QMap<int, int> printed;  // the same: times printed
    QMap<int, QList<int>> notesOnPage; // the notes on each page, from the top
    for (qsizetype k = 0; k < pages.size(); ++k) {
        const pdf::Page &page = pages.at(k);
        const QString where = QStringLiteral("page %1").arg(k + 1);
        qreal textBottom = 0, notesTop = 1e9, lowest = 0;
        QString lowestWord;
        QMap<int, QPair<qreal, qreal>> noteSpan; // a note's top and bottom on the page
        for (qsizetype w = 0; w < page.words.size(); ++w) {
            const QRectF &box = page.boxes.at(w);
            const int value = page.words.at(w).toInt();
            if (box.bottom() > lowest) {
                lowest = box.bottom();
                lowestWord = page.words.at(w);
            }
            if (value > 1000 && value <= 1000 + paragraphs) {
                textBottom = qMax(textBottom, box.bottom());
            } else if (value > 10000) {
                notesTop = qMin(notesTop, box.top());
                auto span = noteSpan.value(value / 10000, {1e9, 0});
                noteSpan[value / 10000] = {qMin(span.first, box.top()), qMax(span.second, box.bottom())};
            } else {
                continue;
            }
            ++printed[value];
            pageOf[value] = k + 1;
        }
        QVERIFY2(textBottom < notesTop, qPrintable(where));
        QCOMPARE(lowestWord, QString::number(k + 1)); // the page's number, at its foot
        QList<int> order = noteSpan.keys();
        std::sort(order.begin(), order.end(), [&](int a, int b) { return noteSpan[a].first < noteSpan[b].first; });
        for (qsizetype i = 1; i < order.size(); ++i)
            QVERIFY2(noteSpan[order.at(i - 1)].second <= noteSpan[order.at(i)].first + 1, qPrintable(where));
        notesOnPage[k + 1] = order;
        if (!noteSpan.isEmpty()) {
            // the rule: a third of the block's width at its right, between the text and the notes
            const QImage picture = pdf::pageImage(expected, k + 1, 72);
            QRectF block(QPointF(0, 0), QSizeF(7 * 72, 10.5 * 72));
            block.moveCenter(QRectF(QPointF(0, 0), page.size).center());
            int rules = 0;
            for (int y = int(qMax(textBottom, block.top())); y < int(notesTop); ++y) {
                int from = -1, to = -1;
                for (int x = 0; x < picture.width(); ++x) {
                    if (qGray(picture.pixel(x, y)) < 200) {
                        from = from < 0 ? x : from;
                        to = x;
                    }
                }
                if (from >= 0 && qAbs(to - block.right()) < 3 && qAbs(to - from - block.width() / 3) < 6)
                    ++rules;
            }
            QVERIFY2(rules > 0, qPrintable(where));
        }
    }
    // every paragraph and every note's word once
    for (int n = 1; n <= paragraphs; ++n)
        QVERIFY2(printed.value(1000 + n) == 1, qPrintable(QString::number(1000 + n)));
    for (qsizetype note = 0; note < marks.size(); ++note) {
        for (int w = 1; w <= words.at(note); ++w) {
            const int word = 10000 * int(note + 1) + w;
            QVERIFY2(printed.value(word) == 1, qPrintable(QString::number(word)));
        }
        // a note begins on its mark's page
        QCOMPARE(pageOf.value(10000 * int(note + 1) + 1), pageOf.value(1000 + marks.at(note)));
    }
    // the long note goes on at the foot of the next page, the one after it below it there
    const int longBegins = pageOf.value(30001), longEnds = pageOf.value(30000 + words.at(2));
    QVERIFY(longEnds > longBegins);
    QCOMPARE(notesOnPage.value(longBegins).last(), 3);
    QCOMPARE(notesOnPage.value(longEnds).first(), 3);
    QCOMPARE(pageOf.value(40001), longEnds);
    QVERIFY(pageOf.value(1041) == longEnds && pageOf.value(1040) == longBegins);
}

// One job per chapter, in chapter order; the staged chapter is gone afterwards. Between pages the
// program answers the user.
void TestPrint::wholeBook() {
    const int count = Form1->contents.count();
    QVERIFY(count > 0);
    QList<QImage> firstPages;
    QList<int> pageCounts;
    for (int n = 1; n <= count; ++n) {
        RichEdit edit;
        edit.LoadFromFile(stageChapter(n));
        const QString file =
            sameJobInProcess(edit, m_out.filePath(QStringLiteral("book%1.pdf").arg(n)));
        firstPages << pdf::pageImage(file, 1, pictureDpi);
        pageCounts << pdf::pageCount(file);
    }
    deleteStaged(QStringLiteral("5.rtf"));

    // The reader's print button, clicked while the book is printing, fails; the book goes on.
    bookf->Show();
    QVERIFY(QTest::qWaitForWindowExposed(bookf));
    QTimer::singleShot(0, bookf,
                       [] { gui::click(bookf, bookf->hotSpot("Label5")->geometry().center()); });
    mainf->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    QCOMPARE(m_session->boxes.texts(), QStringList{QStringLiteral("Printing in progress.")});
    m_session->boxes.seen.clear();
    QVERIFY(!QFile::exists(m_session->scratch.path(QStringLiteral("5.rtf"))));
    const QList<cups::Job> jobs = endedJobs(count);
    QCOMPARE(jobs.size(), count);
    for (int n = 1; n <= count; ++n) {
        const cups::Job &job = jobs.at(n - 1);
        QCOMPARE(job.name, QStringLiteral("print"));
        QCOMPARE(job.state, QStringLiteral("completed"));
        const QString printed = cups::outputOf(job.id);
        QCOMPARE(pdf::pageCount(printed), pageCounts.at(n - 1));
        QCOMPARE(likest(pdf::pageImage(printed, 1, pictureDpi), firstPages), n - 1);
    }
}

void TestPrint::wholeBookOfNoChapters() {
    QFile empty(m_out.filePath(QStringLiteral("empty.txt")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    Form1->contents.LoadFromFile(empty.fileName());
    QCOMPARE(Form1->contents.count(), 0);
    QVERIFY(QDir(m_session->scratch.dir()).removeRecursively());

    mainf->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    QVERIFY(QFileInfo(m_session->scratch.dir()).isDir());
    QTest::qWait(500);
    QVERIFY(cups::jobsAfter(m_printer, m_lastJob).isEmpty());
}

// The whole-book print looks the default printer up once for its jobs, and anew at every
// click: a default gone since the last print is told. The default is the user's own here
// (PRINTER), a queue of the test's, so the system's default is left as it is.
void TestPrint::aRemovedDefaultIsNoticedAtTheNextPrint() {
    if (::geteuid() != 0)
        QSKIP("only root can add and remove a queue");
    const QString queue = QStringLiteral("Qavelund_Removed_%1").arg(QCoreApplication::applicationPid());
    QCOMPARE(QProcess::execute(QStringLiteral("lpadmin"),
                               {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                                QStringLiteral("file:/dev/null")}),
             0);
    const auto removed = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
        qputenv("PRINTER", m_printer.toLocal8Bit());
    });
    qputenv("PRINTER", queue.toLocal8Bit());
    QPushButton *book = mainf->findChild<QPushButton *>(QStringLiteral("Button1"));
    book->click();
    QVERIFY2(m_session->boxes.seen.isEmpty(), qPrintable(m_session->boxes.texts().join(u'|')));

    QCOMPARE(QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}), 0);
    book->click();
    // the spooler's reason told after the box's own words
    QCOMPARE(m_session->boxes.seen.size(), 1);
    const QString said = m_session->boxes.texts().first();
    QVERIFY2(said.startsWith(QStringLiteral("There is no default printer currently selected: ")) &&
                 said.contains(QStringLiteral("does not exist")),
             qPrintable(said));
    m_session->boxes.seen.clear();
}

QString TestPrint::ownDefaultQueue() {
    const QString queue = QStringLiteral("Qavelund_Test_%1").arg(QCoreApplication::applicationPid());
    if (QProcess::execute(QStringLiteral("lpadmin"),
                          {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                           QStringLiteral("file:/dev/null")}) != 0)
        return {};
    qputenv("PRINTER", queue.toLocal8Bit());
    return queue;
}

void TestPrint::aQueueThatCannotPrintIsNamed_data() {
    QTest::addColumn<QStringList>("breaks");   // the command that stops the queue printing
    QTest::addColumn<QStringList>("mends");    // and the one that lets it print again
    QTest::addColumn<QString>("reason");       // what the box says of it, the spooler's words
    const QString queue = QStringLiteral("Qavelund_Test_%1").arg(QCoreApplication::applicationPid());
    QTest::newRow("not accepting") << QStringList{QStringLiteral("cupsreject"), queue}
                                   << QStringList{QStringLiteral("cupsaccept"), queue}
                                   << QStringLiteral("not accepting jobs");
    QTest::newRow("stopped") << QStringList{QStringLiteral("cupsdisable"), QStringLiteral("-r"),
                                            QStringLiteral("drum worn out"), queue}
                             << QStringList{QStringLiteral("cupsenable"), queue}
                             << QStringLiteral("drum worn out");
    QTest::newRow("removed") << QStringList{QStringLiteral("lpadmin"), QStringLiteral("-x"), queue}
                             << QStringList{QStringLiteral("lpadmin"), QStringLiteral("-p"), queue,
                                            QStringLiteral("-E"), QStringLiteral("-v"),
                                            QStringLiteral("file:/dev/null")}
                             << QStringLiteral("There is no default printer currently selected");
}

// The reader's print on a queue that cannot print says why in the error box, in the spooler's
// words, and nothing is said sent; once the queue is mended the next click prints again.
void TestPrint::aQueueThatCannotPrintIsNamed() {
    QFETCH(QStringList, breaks);
    QFETCH(QStringList, mends);
    QFETCH(QString, reason);
    if (::geteuid() != 0)
        QSKIP("only root can add, stop and remove a queue");
    const QString queue = ownDefaultQueue();
    QVERIFY(!queue.isEmpty());
    const auto removed = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
        qputenv("PRINTER", m_printer.toLocal8Bit());
    });
    bookf->RichEdit1->LoadFromFile(stageChapter(2));
    QLabel *notice = bookf->findChild<QLabel *>(QStringLiteral("Notice"));
    const QString sent = QStringLiteral("أُرسل الفصل إلى الطابعة ") + queue;
    clickPrint();
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible() || !m_session->boxes.seen.isEmpty(), 20000);
    QVERIFY2(m_session->boxes.seen.isEmpty(), qPrintable(m_session->boxes.texts().join(u'|')));
    QCOMPARE(notice->text(), sent);
    notice->hide();

    const int before = cups::lastJob(queue);
    QCOMPARE(QProcess::execute(breaks.first(), breaks.mid(1)), 0);
    clickPrint();
    QTRY_VERIFY_WITH_TIMEOUT(!m_session->boxes.seen.isEmpty(), 20000);
    QCOMPARE(m_session->boxes.seen.size(), 1);
    QCOMPARE(m_session->boxes.seen.first().icon, QMessageBox::Critical);
    QVERIFY2(m_session->boxes.texts().first().contains(reason),
             qPrintable(m_session->boxes.texts().first()));
    QVERIFY(!notice->isVisible());
    m_session->boxes.seen.clear();

    QCOMPARE(QProcess::execute(mends.first(), mends.mid(1)), 0);
    clickPrint();
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible() || !m_session->boxes.seen.isEmpty(), 20000);
    QVERIFY2(m_session->boxes.seen.isEmpty(), qPrintable(m_session->boxes.texts().join(u'|')));
    QCOMPARE(notice->text(), sent);
    // the refused print left no job behind; the mended one is the queue's next
    QCOMPARE(cups::jobsAfter(queue, before).size(), 1);
}

// Ctrl+Shift+S in the text: the dialog opens in the desktop's Documents folder on the chapter's
// title; the file holds the pages as printed; a file already there is replaced only when the
// question is answered yes.
void TestPrint::saveAsPdf() {
    QTemporaryDir home;
    const QString documents = home.filePath(QStringLiteral("المستندات"));
    QVERIFY(QDir().mkpath(documents) && QDir().mkpath(home.filePath(QStringLiteral("config"))));
    QFile dirs(home.filePath(QStringLiteral("config/user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
    dirs.close();
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    const auto restored = qScopeGuard([&] {
        if (config.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", config);
    });

    bookf->show();
    QVERIFY(QTest::qWaitForWindowExposed(bookf));
    bookf->ListBox1->SelectRow(2); // chapter 3 on show, its title known
    QTRY_VERIFY(bookf->RichEdit1->TextLength() > 0);
    const QString kept = QDir(documents).filePath(QStringLiteral("kept.pdf"));
    QString title, folder, offered;
    whenSaveDialog([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        folder = dialog->directory().absolutePath();
        offered = dialog->selectedFiles().value(0);
        typeName(dialog, QFileInfo(kept).fileName());
        static_cast<QDialog *>(dialog)->accept(); // the save button's own check
    });
    pressSave();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(kept), 20000);
    QCOMPARE(title, QStringLiteral("حفظ بصيغة PDF"));
    QCOMPARE(folder, documents);
    QCOMPARE(QFileInfo(offered).fileName(), Form1->contents.line(2) + QStringLiteral(".pdf"));
    QVERIFY(samePages(kept, sameJobInProcess(*bookf->RichEdit1, m_out.filePath(QStringLiteral("as3.pdf")))));
    const QByteArray first = bytesOf(kept);

    // another chapter over it: answered no, the file stays as it was
    bookf->RichEdit1->LoadFromFile(stageChapter(5));
    bool stillOpen = false;
    whenSaveDialog([&](QFileDialog *dialog) {
        typeName(dialog, QFileInfo(kept).fileName());
        static_cast<QDialog *>(dialog)->accept(); // asks; the boxes' Enter says no
        stillOpen = dialog->isVisible();
        dialog->reject();
    });
    pressSave();
    QTRY_VERIFY_WITH_TIMEOUT(!bookf->findChild<QFileDialog *>(QStringLiteral("SavePdf")), 20000);
    QVERIFY(stillOpen);
    QCOMPARE(m_session->boxes.seen.size(), 1);
    QVERIFY(m_session->boxes.texts().first().contains(QStringLiteral("kept.pdf")));
    m_session->boxes.seen.clear();
    QCOMPARE(bytesOf(kept), first);

    // answered yes, the file is the new chapter's pages
    m_answerMyself = true;
    const auto answering = qScopeGuard([this] { m_answerMyself = false; });
    QTimer yes;
    connect(&yes, &QTimer::timeout, this, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box && box->isVisible() && box->button(QMessageBox::Yes))
                box->button(QMessageBox::Yes)->click();
        }
    });
    yes.start(20);
    whenSaveDialog([&](QFileDialog *dialog) {
        typeName(dialog, QFileInfo(kept).fileName());
        static_cast<QDialog *>(dialog)->accept(); // the save button's own check
    });
    pressSave();
    QTRY_VERIFY_WITH_TIMEOUT(bytesOf(kept) != first, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!bookf->findChild<QFileDialog *>(QStringLiteral("SavePdf")), 20000);
    QVERIFY(samePages(kept, sameJobInProcess(*bookf->RichEdit1, m_out.filePath(QStringLiteral("as5.pdf")))));
    QCOMPARE(QDir(documents).entryList(QDir::Files), QStringList{QStringLiteral("kept.pdf")});
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
