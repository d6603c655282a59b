// SPDX-License-Identifier: MIT
// The desktop's dark preference read from the settings portal, on a session bus of the test's
// own with a stand-in portal: each answer it may give, none, and a portal that never answers.
#include "platform/desktopcolours.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QtTest>
#include <optional>

namespace {

constexpr char portalService[] = "org.freedesktop.portal.Desktop";
constexpr int never = -1; // a portal that takes the question and gives no answer

// The portal's settings interface, answering color-scheme with the value it is given.
class Portal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    int scheme = 0;
    QList<QDBusMessage> unanswered;

public slots:
    QDBusVariant Read(const QString &space, const QString &key, const QDBusMessage &message) {
        if (scheme == never || space != "org.freedesktop.appearance" || key != "color-scheme") {
            message.setDelayedReply(true);
            unanswered << message;
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(uint(scheme))));
    }
};

} // namespace

class TestDesktopColours : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void thePortalsAnswer_data();
    void thePortalsAnswer();

private:
    QProcess m_bus;
};

// A bus of the suite's own, made the session bus before anything asks for it.
void TestDesktopColours::initTestCase() {
    m_bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (!m_bus.waitForStarted(10000))
        QSKIP("dbus-daemon is not here");
    QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 10000);
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.readLine().trimmed());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestDesktopColours::cleanupTestCase() {
    m_bus.kill();
    m_bus.waitForFinished();
}

void TestDesktopColours::thePortalsAnswer_data() {
    QTest::addColumn<bool>("portal");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<bool>("busGiven"); // the bus's address in the environment
    QTest::addColumn<std::optional<bool>>("expected");
    QTest::newRow("prefers dark") << true << 1 << true << std::optional(true);
    QTest::newRow("prefers light") << true << 2 << true << std::optional(false);
    QTest::newRow("no preference") << true << 0 << true << std::optional<bool>();
    QTest::newRow("a value of a later portal") << true << 3 << true << std::optional<bool>();
    QTest::newRow("no portal") << false << 1 << true << std::optional<bool>();
    QTest::newRow("a portal that never answers") << true << never << true << std::optional<bool>();
    // Without an address or a bus socket nothing is asked (no bus is started to ask).
    QTest::newRow("no session bus given") << true << 1 << false << std::optional<bool>();
}

// The answer, or no call at all once the wait is over; the question never waits.
void TestDesktopColours::thePortalsAnswer() {
    QFETCH(bool, portal);
    QFETCH(int, scheme);
    QFETCH(bool, busGiven);
    QFETCH(std::optional<bool>, expected);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    QDBusConnection desktop = QDBusConnection::connectToBus(address, name);
    Portal settings;
    settings.scheme = scheme;
    if (portal) {
        QVERIFY(desktop.registerObject("/org/freedesktop/portal/desktop", &settings,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(desktop.registerService(portalService));
    }
    constexpr int waitMs = 500;
    QObject context;
    int calls = 0;
    std::optional<bool> answered;
    QTemporaryDir noBus;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!busGiven) {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(noBus.path()));
    }
    askDesktopPrefersDark(&context, waitMs, [&](bool dark) {
        ++calls;
        answered = dark;
    });
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qputenv("XDG_RUNTIME_DIR", runtime);
    QCOMPARE(calls, 0); // asked, not waited for
    if (expected) {
        QTRY_COMPARE(calls, 1);
        QCOMPARE(answered, expected);
    } else {
        // Past the wait, and more, nothing has come.
        QTest::qWait(waitMs * 3);
        QCOMPARE(calls, 0);
        QCOMPARE(settings.unanswered.size(), scheme == never ? 1 : 0);
    }
    if (portal) {
        desktop.unregisterService(portalService);
        desktop.unregisterObject("/org/freedesktop/portal/desktop");
    }
    QDBusConnection::disconnectFromBus(name);
}

QTEST_GUILESS_MAIN(TestDesktopColours)
#include "tst_desktopcolours.moc"
