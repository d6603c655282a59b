// SPDX-License-Identifier: MIT
// The reader's read-aloud with the real speech service (the suite's own speech-dispatcher with
// espeak-ng's Arabic voice, which the suite starts and the test run stops): the sentences handed to the voice in
// order from the caret's sentence, the mark on each, every way of stopping it, the pause, the
// selection as the limit; and without the service, the message alone.

#include "gui/gui.h"
#include "platform/hotspot.h"
#include "base/leftthreads.h"
#include "platform/listbox.h"
#include "platform/speech.h"
#include "richtext/control/richedit.h"
#include "windows/book.h"
#include "windows/readaloud.h"
#include "windows/readingview.h"
#include "windows/windowset.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <optional>

namespace {

struct Said {
    int start;
    QString text;
    int markStart; // where the mark stood when the sentence was handed over
    int markEnd;
};

// The read-aloud's mark in the view, as the positions it covers; {-1, -1} when there is none.
std::pair<int, int> mark() {
    for (const QTextEdit::ExtraSelection &s : bookf->RichEdit1->extraSelections()) {
        if (s.format.hasProperty(QTextFormat::BackgroundBrush))
            return {s.cursor.selectionStart(), s.cursor.selectionEnd()};
    }
    return {-1, -1};
}

// Records every sentence handed to the voice, and how often the voice began.
class Listener : public QObject {
public:
    explicit Listener(ReadAloud *reader) {
        connect(reader, &ReadAloud::sentenceSaid, this, [this](int start, const QString &text) {
            const auto [from, to] = mark();
            said.append({start, text, from, to});
        });
        connect(reader, &ReadAloud::spoken, this, [this] { ++spoken; });
    }
    QList<Said> said;
    int spoken = 0;
};

// Forty short sentences in one line, long enough to be stopped while it is being read.
QString manySentences() {
    QString text;
    for (int i = 1; i <= 40; ++i)
        text += QStringLiteral("هذه الجملة رقم %1 من النص. ").arg(i);
    return text.trimmed();
}

// How long the service may take to answer on a loaded machine.
constexpr int choiceMs = 30000;

// Why the speech service cannot be had here; empty when it can.
QString speechMissing() {
    Speech probe;
    QSignalSpy opened(&probe, &Speech::opened);
    probe.open();
    if (!opened.wait(choiceMs))
        return QStringLiteral("The speech service did not answer.");
    const QString why = opened.first().first().toString();
    if (why.isEmpty())
        return why;
    return QStringLiteral("No speech service with an Arabic voice here (") + why +
           QStringLiteral("); scripts/speech.sh starts one for the tests.");
}

// Skips the test (from the test function itself) when there is no speech service.
#define NEED_SPEECH()                                                                      \
    if (!m_missing.isEmpty())                                                              \
    QSKIP(qPrintable(m_missing))

ReadAloud *reader() {
    return bookf->readAloud;
}

void pressF5() {
    QTest::keyClick(bookf->RichEdit1, Qt::Key_F5);
}

} // namespace

class TestReadAloud : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void theLanguagesOwnVoice();
    void readsSentenceBySentenceFromTheCaret();
    void aSelectionLimitsWhatIsRead();
    void aRightToLeftTableFromItsRight();
    void stops_data();
    void stops();
    void escapeStopsTheVoiceThenGoesBack_data();
    void escapeStopsTheVoiceThenGoesBack();
    void inTheReadingWindowEscapeStopsTheVoiceFirst();
    void spacePausesAndGoesOn();
    void withoutTheServiceOnlyTheMessage();
    void aServiceThatWentAway_data();
    void aServiceThatWentAway();
    void aServiceWithoutAnArabicVoice();

private:
    void openReader();
    void startLongReading(Listener &listener);

    std::optional<gui::Session> m_session;
    QByteArray m_address;
    QString m_missing; // why there is no speech here; empty when there is
};

// The suite's own speech service, started unless it is up already.
void TestReadAloud::initTestCase() {
    QProcess::execute(QStringLiteral(SPEECH_SCRIPT), {"start", QStringLiteral(SPEECH_DIR)});
    qputenv("SPEECHD_ADDRESS", "unix_socket:" SPEECH_DIR "/speechd.sock");
    m_missing = speechMissing();
}

// The connections of earlier tests' windows end alone; they are waited for here, before the
// libraries are torn down under them.
void TestReadAloud::cleanupTestCase() {
    QTRY_VERIFY_WITH_TIMEOUT(!leftThreadsAtWork(), choiceMs);
}

void TestReadAloud::init() {
    m_address = qgetenv("SPEECHD_ADDRESS");
    openReader();
}

// The windows made anew, the reader on show: it looks for the voice as it shows.
void TestReadAloud::openReader() {
    m_session.reset();
    m_session.emplace();
    createWindows(m_session->app);
    bookf->Show();
    QVERIFY(QTest::qWaitForWindowActive(bookf));
}

void TestReadAloud::cleanup() {
    m_session.reset();
    qputenv("SPEECHD_ADDRESS", m_address);
}


// The service is asked for Arabic itself, and says it can be had.
void TestReadAloud::theLanguagesOwnVoice() {
    NEED_SPEECH();
    Speech speech;
    QSignalSpy opened(&speech, &Speech::opened);
    speech.open();
    QVERIFY(opened.wait(choiceMs));
    QCOMPARE(opened.first().first().toString(), QString());
    QCOMPARE(speech.locale(), QLocale(QLocale::Arabic));
}

// The long text on show, read from its start, the first sentence handed over.
void TestReadAloud::startLongReading(Listener &listener) {
    bookf->RichEdit1->SetText(manySentences());
    bookf->RichEdit1->setFocus();
    pressF5();
    QTRY_VERIFY_WITH_TIMEOUT(!listener.said.isEmpty(), choiceMs);
    QVERIFY(reader()->reading());
}

// Chapter 2 of the find book: its heading, then two paragraphs of one sentence each, the first
// with an Arabic comma inside. The caret in the first of them reads it and the next.
void TestReadAloud::readsSentenceBySentenceFromTheCaret() {
    NEED_SPEECH();
    gui::clickRow(bookf->ListBox1, 1);
    const QString text = bookf->RichEdit1->document()->toPlainText();
    const int first = int(text.indexOf(u"غرس الجد")), second = int(text.indexOf(u"وفي الخريف"));
    const QString firstText = QStringLiteral("غرس الجد شجرة زيتون عند البئر، ثم غرس زيتون ثانيًا قرب الباب.");
    const QString secondText = QStringLiteral("وفي الخريف جمعنا حب زيتون كثيرًا.");
    const int caret = int(text.indexOf(u"شجرة"));
    bookf->RichEdit1->setFocus();
    bookf->RichEdit1->SetSelStart(caret);
    Listener listener(reader());

    pressF5();
    QTRY_VERIFY_WITH_TIMEOUT(!listener.said.isEmpty(), choiceMs);
    QTRY_VERIFY_WITH_TIMEOUT(!reader()->reading(), 10000);
    QCOMPARE(listener.said.size(), 2);
    QCOMPARE(listener.said[0].start, first);
    QCOMPARE(listener.said[0].text, firstText);
    QCOMPARE(listener.said[0].markStart, first);
    QCOMPARE(listener.said[0].markEnd, first + int(firstText.size()));
    QCOMPARE(listener.said[1].start, second);
    QCOMPARE(listener.said[1].text, secondText);
    QCOMPARE(listener.said[1].markStart, second);
    QCOMPARE(listener.spoken, 2);
    // Done: the mark gone, the selection and the caret where they were, no box.
    QCOMPARE(mark(), std::make_pair(-1, -1));
    QCOMPARE(bookf->RichEdit1->SelStart(), caret);
    QCOMPARE(bookf->RichEdit1->SelLength(), 0);
    QVERIFY(m_session->boxes.seen.isEmpty());
}

// Part of a sentence selected: that part alone is read, and the selection stays for copy.
void TestReadAloud::aSelectionLimitsWhatIsRead() {
    NEED_SPEECH();
    gui::clickRow(bookf->ListBox1, 1);
    const QString text = bookf->RichEdit1->document()->toPlainText();
    const QString part = QStringLiteral("شجرة زيتون عند البئر");
    const int start = int(text.indexOf(part));
    bookf->RichEdit1->setFocus();
    bookf->RichEdit1->SetSelStart(start);
    bookf->RichEdit1->SetSelLength(int(part.size()));
    Listener listener(reader());

    bookf->N2->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!reader()->reading(), choiceMs);
    QCOMPARE(listener.said.size(), 1);
    QCOMPARE(listener.said[0].start, start);
    QCOMPARE(listener.said[0].text, part);
    QCOMPARE(bookf->RichEdit1->SelStart(), start);
    QCOMPARE(bookf->RichEdit1->SelLength(), int(part.size()));
}

// A right-to-left table is read as it is read on paper: each row from its first cell, on the
// right; each sentence marked where it stands.
void TestReadAloud::aRightToLeftTableFromItsRight() {
    NEED_SPEECH();
    bookf->RichEdit1->LoadFromData(
        "{\\rtf1\\ansi\\ansicpg1256 \\pard\\rtlpar \\'c3\\'e6\\'e1\\'c7\\par "
        "\\trowd\\rtlrow\\cellx2000\\cellx4000\\pard\\intbl\\rtlpar \\'c8\\'c7\\'c8\\cell "
        "\\'cf\\'c7\\'d1\\cell\\row\\pard\\rtlpar \\'c2\\'ce\\'d1\\'c7\\par}");
    const QString text = bookf->RichEdit1->document()->toPlainText();
    bookf->RichEdit1->setFocus();
    bookf->RichEdit1->SetSelStart(0);
    Listener listener(reader());
    pressF5();
    QTRY_VERIFY_WITH_TIMEOUT(!listener.said.isEmpty(), choiceMs);
    QTRY_VERIFY_WITH_TIMEOUT(!reader()->reading(), 10000);
    QStringList said;
    for (const Said &sentence : listener.said) {
        said << sentence.text;
        QCOMPARE(text.mid(sentence.markStart, sentence.markEnd - sentence.markStart), sentence.text);
    }
    QCOMPARE(said, (QStringList{QStringLiteral("أولا"), QStringLiteral("باب"), QStringLiteral("دار"),
                                QStringLiteral("آخرا")}));
}

void TestReadAloud::stops_data() {
    QTest::addColumn<QString>("how");
    for (const char *how : {"F5 again", "the button", "the menu item", "Escape",
                            "another chapter", "closing the reader"})
        QTest::newRow(how) << QString::fromLatin1(how);
}

// Whatever stops it, nothing more is handed to the voice, and the mark goes at once.
void TestReadAloud::stops() {
    QFETCH(QString, how);
    NEED_SPEECH();
    Listener listener(reader());
    startLongReading(listener);

    if (how == "F5 again")
        pressF5();
    else if (how == "the button") {
        QCOMPARE(bookf->hotSpot("Label8")->accessibleName(), "قراءة بصوت مسموع");
        gui::click(bookf, bookf->hotSpot("Label8")->geometry().center());
    }
    else if (how == "the menu item")
        bookf->N2->trigger();
    else if (how == "Escape")
        QTest::keyClick(bookf->RichEdit1, Qt::Key_Escape);
    else if (how == "another chapter")
        gui::clickRow(bookf->ListBox1, 2);
    else
        gui::click(bookf, bookf->hotSpot("Label1")->geometry().center());
    QTRY_VERIFY_WITH_TIMEOUT(!reader()->reading(), 2000);
    const int handed = int(listener.said.size());
    QVERIFY2(handed < 40, "it was read to the end before it was stopped");
    QCOMPARE(mark(), std::make_pair(-1, -1));
    QTest::qWait(400);
    QCOMPARE(listener.said.size(), handed);
    QVERIFY(m_session->boxes.seen.isEmpty());
}

void TestReadAloud::escapeStopsTheVoiceThenGoesBack_data() {
    QTest::addColumn<bool>("inTheList");
    QTest::newRow("the text view focused") << false;
    QTest::newRow("the chapter list focused") << true;
}

// The first Escape while reading stops the voice and nothing else: the reader stays up; the
// next one goes back from the reader as it does when nothing is read.
void TestReadAloud::escapeStopsTheVoiceThenGoesBack() {
    QFETCH(bool, inTheList);
    NEED_SPEECH();
    Listener listener(reader());
    startLongReading(listener);
    QWidget *focused = bookf->RichEdit1;
    if (inTheList)
        focused = bookf->ListBox1;
    focused->setFocus();

    QTest::keyClick(focused, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!reader()->reading(), 2000);
    QCOMPARE(mark(), std::make_pair(-1, -1));
    QTest::qWait(200);
    QVERIFY(bookf->isVisible());

    QTest::keyClick(focused, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!bookf->isVisible(), 2000);
    QVERIFY(m_session->boxes.seen.isEmpty());
}

// In the reading window too the first Escape while reading stops the voice alone, and the next
// goes back to the reader; going into the window does not stop it.
void TestReadAloud::inTheReadingWindowEscapeStopsTheVoiceFirst() {
    NEED_SPEECH();
    Listener listener(reader());
    startLongReading(listener);
    RichEdit *text = bookf->RichEdit1;
    text->setFocus();
    gui::commandKey(text, Qt::Key_F11);
    QTRY_VERIFY(bookf->readingView->isActive() && bookf->readingView->isVisible());
    QTRY_VERIFY(text->hasFocus());
    QVERIFY(reader()->reading());

    QTest::keyClick(text, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!reader()->reading(), 2000);
    QTest::qWait(200);
    QVERIFY(bookf->readingView->isVisible());

    QTest::keyClick(text, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!bookf->readingView->isVisible(), 2000);
    QVERIFY(bookf->isVisible());
    QVERIFY(m_session->boxes.seen.isEmpty());
}

// Space in the text view holds the reading where it is, and Space again goes on from there.
void TestReadAloud::spacePausesAndGoesOn() {
    NEED_SPEECH();
    Listener listener(reader());
    startLongReading(listener);

    QTest::keyClick(bookf->RichEdit1, Qt::Key_Space);
    QVERIFY(reader()->paused());
    const int handed = int(listener.said.size());
    const auto marked = mark();
    QTest::qWait(400);
    QCOMPARE(listener.said.size(), handed);
    QCOMPARE(mark(), marked);
    QVERIFY(reader()->reading());

    QTest::keyClick(bookf->RichEdit1, Qt::Key_Space);
    QVERIFY(!reader()->paused());
    QTRY_VERIFY_WITH_TIMEOUT(listener.said.size() > handed, 5000);
    QCOMPARE(listener.said[handed].start, marked.second + 1);
    pressF5();
    QTRY_VERIFY_WITH_TIMEOUT(!reader()->reading(), 2000);
}

// With the service out of reach: the message naming the packages, and nothing else changes.
void TestReadAloud::withoutTheServiceOnlyTheMessage() {
    qputenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/qavelund-speechd.sock");
    openReader();
    gui::clickRow(bookf->ListBox1, 1);
    bookf->RichEdit1->setFocus();
    bookf->RichEdit1->SetSelStart(5);
    Listener listener(reader());

    pressF5();
    QTRY_COMPARE_WITH_TIMEOUT(m_session->boxes.seen.size(), 1, choiceMs);
    const gui::Boxes::Box box = m_session->boxes.seen.first();
    QVERIFY2(box.text.contains(QStringLiteral("speech-dispatcher-espeak-ng")), qPrintable(box.text));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QVERIFY(!reader()->reading());
    QVERIFY(listener.said.isEmpty());
    QCOMPARE(mark(), std::make_pair(-1, -1));
    QCOMPARE(bookf->RichEdit1->SelStart(), 5);
}

void TestReadAloud::aServiceThatWentAway_data() {
    QTest::addColumn<bool>("back");
    QTest::newRow("started again") << true;
    // The suite's environment cannot start the service on demand (SPEECHD_CMD=/bin/false).
    QTest::newRow("gone for good") << false;
}

// The service ended while the reader is open, between two readings: started again, the next F5
// is spoken on a new connection; gone, the next F5 tells why, and nothing is read.
void TestReadAloud::aServiceThatWentAway() {
    QFETCH(bool, back);
    NEED_SPEECH();
    Listener listener(reader());
    startLongReading(listener);
    QTRY_VERIFY_WITH_TIMEOUT(listener.spoken > 0, choiceMs);
    pressF5();
    QTRY_VERIFY_WITH_TIMEOUT(!reader()->reading(), 2000);

    QFile pidFile(QStringLiteral(SPEECH_DIR "/pid"));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const QString process = QStringLiteral("/proc/") + QString::fromLatin1(pidFile.readAll().trimmed());
    QProcess::execute(QStringLiteral(SPEECH_SCRIPT), {"stop", QStringLiteral(SPEECH_DIR)});
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(process), 10000);
    if (back)
        QProcess::execute(QStringLiteral(SPEECH_SCRIPT), {"start", QStringLiteral(SPEECH_DIR)});

    const int spoken = listener.spoken;
    const int handed = int(listener.said.size());
    pressF5();
    if (back) {
        QTRY_VERIFY_WITH_TIMEOUT(listener.spoken > spoken, choiceMs);
        QVERIFY(m_session->boxes.seen.isEmpty());
        pressF5();
        QTRY_VERIFY_WITH_TIMEOUT(!reader()->reading(), 2000);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_session->boxes.seen.size(), 1, choiceMs);
    QProcess::execute(QStringLiteral(SPEECH_SCRIPT), {"start", QStringLiteral(SPEECH_DIR)});
    const gui::Boxes::Box box = m_session->boxes.seen.first();
    QVERIFY2(box.text.contains(QStringLiteral("speech-dispatcher")), qPrintable(box.text));
    QVERIFY(!reader()->reading());
    QCOMPARE(listener.spoken, spoken);
    QCOMPARE(mark(), std::make_pair(-1, -1));
    QVERIFY(listener.said.size() <= handed + 1);
}

// A service whose only voice is not Arabic (speech-dispatcher's dummy module): the first sentence
// is handed over and begun, then the list of voices tells, and the reader is told why.
void TestReadAloud::aServiceWithoutAnArabicVoice() {
    NEED_SPEECH();
    QTemporaryDir dir(QStringLiteral("/tmp/qavelund-novoice-XXXXXX"));
    QProcess::execute(QStringLiteral(SPEECH_SCRIPT), {"start", dir.path(), "novoice"});
    qputenv("SPEECHD_ADDRESS", ("unix_socket:" + dir.path() + "/speechd.sock").toUtf8());
    openReader();
    Listener listener(reader());
    // The dummy voice ends its sentence at once and the short list of voices follows it, so the
    // reading may be over before a poll could see it under way: what was said tells.
    bookf->RichEdit1->SetText(manySentences());
    bookf->RichEdit1->setFocus();
    pressF5();
    QTRY_COMPARE_WITH_TIMEOUT(m_session->boxes.seen.size(), 1, choiceMs);
    QProcess::execute(QStringLiteral(SPEECH_SCRIPT), {"stop", dir.path()});
    const gui::Boxes::Box box = m_session->boxes.seen.first();
    QVERIFY2(box.text.contains(QStringLiteral("لا يوجد صوت عربي")), qPrintable(box.text));
    QVERIFY(!listener.said.isEmpty());
    QVERIFY(listener.spoken > 0);
    QVERIFY(!reader()->reading());
    QCOMPARE(mark(), std::make_pair(-1, -1));
}

QTEST_MAIN(TestReadAloud)
#include "tst_readaloud.moc"
