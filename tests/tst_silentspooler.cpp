// SPDX-License-Identifier: MIT
// Printing against a spooler that takes the connection and never answers: the suite runs with
// CUPS pointed at a socket of its own that only listens.

#include "gui/gui.h"
#include "platform/application.h"
#include "platform/guard.h"
#include "platform/hotspot.h"
#include "print/print.h"
#include "windows/book.h"
#include "windows/windowset.h"

#include <QTextDocument>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString noPrinter = QStringLiteral("There is no default printer currently selected.");
const QString inProgress = QStringLiteral("Printing in progress.");

// The longest gap between the ticks of a 20 ms timer while it runs: how long the window
// thread went without answering.
class Responsiveness : public QObject {
public:
    Responsiveness() {
        connect(&m_timer, &QTimer::timeout, this,
                [this] { m_longest = qMax(m_longest, m_clock.restart()); });
        m_clock.start();
        m_timer.start(20);
    }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

} // namespace

class TestSilentSpooler : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void theWindowAnswersAndTheLookUpGivesUp();
    void aTerminateEndsTheWaitAtOnce();

private:
    int m_socket = -1;
    std::optional<gui::Session> m_session;
};

// Listens on the socket CUPS_SERVER names and never accepts: the kernel takes each
// connection, nothing ever answers.
void TestSilentSpooler::initTestCase() {
    const QByteArray path = qgetenv("CUPS_SERVER");
    QVERIFY(path.startsWith('/'));
    ::unlink(path.constData());
    m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(size_t(path.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), path.size());
    QCOMPARE(::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    QCOMPARE(::listen(m_socket, 128), 0);
}

void TestSilentSpooler::cleanupTestCase() {
    ::close(m_socket);
    ::unlink(qgetenv("CUPS_SERVER").constData());
}

void TestSilentSpooler::init() {
    m_session.emplace();
}

void TestSilentSpooler::cleanup() {
    m_session.reset();
}

// The reader's print: the window keeps answering, a second print is refused while the first
// waits, and after the bounded wait the first says there is no printer.
void TestSilentSpooler::theWindowAnswersAndTheLookUpGivesUp() {
    createWindows(m_session->app);
    bookf->show();
    QVERIFY(QTest::qWaitForWindowExposed(bookf));
    QElapsedTimer clock;
    qint64 printReturned = -1;
    Responsiveness window;
    QTimer::singleShot(1000, [] { bookf->hotSpot("Label5")->click(); });
    clock.start();
    bookf->hotSpot("Label5")->click();
    printReturned = clock.elapsed();
    QTRY_COMPARE_WITH_TIMEOUT(m_session->boxes.texts(), (QStringList{inProgress, noPrinter}), 5000);
    QVERIFY2(window.longest() < 200, qPrintable(QString::number(window.longest())));
    QVERIFY2(printReturned >= 9500 && printReturned < 15000,
             qPrintable(QString::number(printReturned)));
}

// The program told to end while the spooler is asked (SIGTERM takes this road): the print
// returns at once and prints nothing, with no box.
void TestSilentSpooler::aTerminateEndsTheWaitAtOnce() {
    QElapsedTimer clock;
    qint64 terminatedAt = -1, returnedAt = -1;
    const int code = m_session->app.exec([&](Application &) {
        clock.start();
        QTimer::singleShot(500, [&] {
            terminatedAt = clock.elapsed();
            Application::instance().terminate();
        });
        QTimer::singleShot(0, [&] {
            QTextDocument document(QStringLiteral("text"));
            guarded([&] { printRichText(document, QStringLiteral("print")); });
            returnedAt = clock.elapsed();
        });
    });
    QCOMPARE(code, 0);
    QVERIFY(terminatedAt >= 0);
    QVERIFY2(returnedAt >= terminatedAt && returnedAt - terminatedAt < 1000,
             qPrintable(QStringLiteral("%1 %2").arg(terminatedAt).arg(returnedAt)));
    QVERIFY(m_session->boxes.seen.isEmpty());
}

QTEST_MAIN(TestSilentSpooler)
#include "tst_silentspooler.moc"
