// SPDX-License-Identifier: MIT
// Printing against a spooler that takes the connection and never answers: the suite runs with
// CUPS pointed at a socket of its own that only listens; and against one that answers until a
// job is handed to it and then never again: a socket of the suite's passing each request on to
// the real scheduler until the first that would make a job.

#include "gui/gui.h"
#include "platform/application.h"
#include "platform/guard.h"
#include "platform/hotspot.h"
#include "print/print.h"
#include "windows/book.h"
#include "windows/windowset.h"

#include <QTextDocument>
#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <cstring>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// A listening socket at `path`, or -1.
int listenAt(const QByteArray &path) {
    ::unlink(path.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.constData(), path.size());
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(fd, 128) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A connection to the socket at `path`, or -1.
int connectTo(const char *path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

constexpr char scheduler[] = "/run/cups/cups.sock"; // where the real scheduler listens

// The requests a client sends on one connection, read as they pass: HTTP requests whose bodies
// have a Content-Length, each body an IPP request whose operation is its bytes 2 and 3.
class Requests {
public:
    // Reads the bytes; true once a request that makes a job (Print-Job, Create-Job,
    // Send-Document) has begun.
    bool makesAJob(const char *bytes, size_t size) {
        for (size_t at = 0; at < size && !m_job;) {
            if (m_bodyLeft == 0) {
                m_head.push_back(bytes[at++]);
                const size_t end = m_head.find("\r\n\r\n");
                if (end == std::string::npos)
                    continue;
                m_bodyLeft = contentLength(m_head.substr(0, end));
                m_head.clear();
                m_operation.clear();
            } else {
                const size_t n = std::min(size - at, m_bodyLeft);
                const size_t wanted = m_operation.size() < 4 ? 4 - m_operation.size() : 0;
                m_operation.append(bytes + at, std::min(n, wanted));
                at += n;
                m_bodyLeft -= n;
                if (m_operation.size() == 4) {
                    const int operation = (uchar(m_operation[2]) << 8) | uchar(m_operation[3]);
                    m_job = operation == 0x0002 || operation == 0x0005 || operation == 0x0006;
                }
            }
        }
        return m_job;
    }

private:
    static size_t contentLength(std::string head) {
        std::transform(head.begin(), head.end(), head.begin(), ::tolower);
        const size_t at = head.find("\r\ncontent-length:");
        return at == std::string::npos ? 0 : std::stoul(head.substr(at + 17));
    }

    std::string m_head, m_operation;
    size_t m_bodyLeft = 0;
    bool m_job = false;
};

// The spooler that goes silent at the job: a socket at `path` whose connections are passed
// on to the real scheduler both ways until the client begins a request that makes a job; from
// then on nothing more goes either way on that connection, which stays open.
class SilentAtTheJob {
public:
    explicit SilentAtTheJob(const QByteArray &path) : m_listening(listenAt(path)) {
        if (m_listening < 0 || ::pipe2(m_stop, O_CLOEXEC) != 0)
            return;
        m_thread = std::thread([this] { run(); });
    }
    ~SilentAtTheJob() {
        if (m_thread.joinable()) {
            [[maybe_unused]] const ssize_t n = ::write(m_stop[1], "!", 1);
            m_thread.join();
        }
        ::close(m_listening);
    }
    bool listening() const { return m_thread.joinable(); }
    int jobsHeld() const { return m_held; }

private:
    struct Connection {
        int client, server;
        Requests requests;
        bool silent = false;
    };

    void run() {
        std::vector<Connection> connections;
        for (;;) {
            std::vector<pollfd> fds{{m_stop[0], POLLIN, 0}, {m_listening, POLLIN, 0}};
            for (const Connection &c : connections) {
                fds.push_back({c.client, POLLIN, 0});
                fds.push_back({c.server, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), -1) < 0 || fds[0].revents)
                break;
            if (fds[1].revents & POLLIN) {
                const int client = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC);
                const int server = connectTo(scheduler);
                if (server >= 0)
                    connections.push_back({client, server, {}});
                else
                    ::close(client);
            }
            std::vector<Connection> open;
            for (size_t k = 0; k < connections.size(); ++k) {
                Connection &c = connections[k];
                if (pass(c, fds[2 + 2 * k].revents, true) && pass(c, fds[3 + 2 * k].revents, false)) {
                    open.push_back(std::move(c));
                } else {
                    ::close(c.client);
                    ::close(c.server);
                }
            }
            connections = std::move(open);
        }
        for (const Connection &c : connections) {
            ::close(c.client);
            ::close(c.server);
        }
    }

    // Moves what one side sent to the other; false once either side is gone.
    bool pass(Connection &c, short events, bool fromClient) {
        if (!(events & (POLLIN | POLLHUP | POLLERR)))
            return true;
        char bytes[65536];
        const ssize_t n = ::read(fromClient ? c.client : c.server, bytes, sizeof bytes);
        if (n <= 0)
            return false;
        if (fromClient && !c.silent && c.requests.makesAJob(bytes, size_t(n))) {
            c.silent = true;
            ++m_held;
        }
        return c.silent || writeAll(fromClient ? c.server : c.client, bytes, size_t(n));
    }

    static bool writeAll(int fd, const char *bytes, size_t size) {
        while (size > 0) {
            const ssize_t n = ::write(fd, bytes, size);
            if (n <= 0)
                return false;
            bytes += n;
            size -= size_t(n);
        }
        return true;
    }

    int m_listening;
    int m_stop[2] = {-1, -1};
    std::atomic<int> m_held{0};
    std::thread m_thread;
};

} // namespace

class TestSilentSpooler : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void theWindowAnswersAndThePrintGivesUp_data();
    void theWindowAnswersAndThePrintGivesUp();
    void aTerminateEndsTheWaitAtOnce_data();
    void aTerminateEndsTheWaitAtOnce();

private:
    // Runs `then` once the print waits on the row's spooler: half a second in for the one
    // silent from the start, as soon as the job's request came for the other.
    void whenWaitedOn(std::function<void()> then);

    QByteArray m_silentPath;
    int m_socket = -1;
    std::optional<SilentAtTheJob> m_atTheJob;
    std::optional<gui::Session> m_session;
};

// Listens on the socket CUPS_SERVER names and never accepts: the kernel takes each
// connection, nothing ever answers. Beside it, the socket that answers until the job.
void TestSilentSpooler::initTestCase() {
    m_silentPath = qgetenv("CUPS_SERVER");
    QVERIFY(m_silentPath.startsWith('/'));
    m_socket = listenAt(m_silentPath);
    QVERIFY(m_socket >= 0);
}

void TestSilentSpooler::cleanupTestCase() {
    ::close(m_socket);
    ::unlink(m_silentPath.constData());
}

// The row's spooler: the one silent at the job passes the lookup on to the real scheduler.
void TestSilentSpooler::init() {
    QFETCH(bool, atTheJob);
    if (atTheJob) {
        const int real = connectTo(scheduler);
        if (real < 0) {
            if (qgetenv("CI") == "true")
                QFAIL("the CUPS scheduler does not run (scripts/printer.sh)");
            QSKIP("the CUPS scheduler does not run (scripts/printer.sh)");
        }
        ::close(real);
        const QByteArray path = m_silentPath + ".job";
        m_atTheJob.emplace(path);
        QVERIFY(m_atTheJob->listening());
        qputenv("CUPS_SERVER", path);
    }
    m_session.emplace();
}

void TestSilentSpooler::cleanup() {
    m_session.reset();
    m_atTheJob.reset();
    qputenv("CUPS_SERVER", m_silentPath);
}

void TestSilentSpooler::whenWaitedOn(std::function<void()> then) {
    if (!m_atTheJob) {
        QTimer::singleShot(500, std::move(then));
        return;
    }
    auto *poll = new QTimer(this);
    QElapsedTimer waited;
    waited.start();
    // Bounded: a job that never comes runs `then` after a minute, and the test fails on it.
    connect(poll, &QTimer::timeout, this, [this, poll, waited, then = std::move(then)] {
        if (m_atTheJob->jobsHeld() == 0 && !waited.hasExpired(60000))
            return;
        poll->deleteLater();
        poll->stop();
        then();
    });
    poll->start(10);
}

void TestSilentSpooler::theWindowAnswersAndThePrintGivesUp_data() {
    QTest::addColumn<bool>("atTheJob");
    QTest::newRow("silent from the start: the printer's lookup") << false;
    QTest::newRow("silent at the job: its submission") << true;
}

// The reader's print: the window keeps answering, a second print is refused while the first
// waits, and after the bounded wait the first says there is no printer.
void TestSilentSpooler::theWindowAnswersAndThePrintGivesUp() {
    createWindows(m_session->app);
    bookf->Show();
    QVERIFY(QTest::qWaitForWindowExposed(bookf));
    QElapsedTimer clock;
    qint64 printReturned = -1;
    Responsiveness window;
    whenWaitedOn([] { bookf->hotSpot("Label5")->click(); });
    clock.start();
    bookf->hotSpot("Label5")->click();
    printReturned = clock.elapsed();
    QTRY_COMPARE_WITH_TIMEOUT(m_session->boxes.texts(), (QStringList{inProgress, noPrinter}), 5000);
    QVERIFY2(window.longest() < 200, qPrintable(QString::number(window.longest())));
    QVERIFY2(printReturned >= 9500 && printReturned < 15000,
             qPrintable(QString::number(printReturned)));
    if (m_atTheJob)
        QCOMPARE(m_atTheJob->jobsHeld(), 1);
}

void TestSilentSpooler::aTerminateEndsTheWaitAtOnce_data() {
    theWindowAnswersAndThePrintGivesUp_data();
}

// The program told to end while the spooler is waited on (SIGTERM takes this road): the print
// returns at once, with no box.
void TestSilentSpooler::aTerminateEndsTheWaitAtOnce() {
    QElapsedTimer clock;
    qint64 terminatedAt = -1, returnedAt = -1;
    const int code = m_session->app.exec([&](Application &) {
        clock.start();
        whenWaitedOn([&] {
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
    if (m_atTheJob)
        QCOMPARE(m_atTheJob->jobsHeld(), 1);
}

QTEST_MAIN(TestSilentSpooler)
#include "tst_silentspooler.moc"
