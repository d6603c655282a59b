// SPDX-License-Identifier: MIT
#include "desktopcolours.h"

#include "guard.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>

namespace {

// The portal's values of color-scheme: 0 no preference, 1 prefers dark, 2 prefers light.
constexpr uint prefersDark = 1;
constexpr uint prefersLight = 2;

// Whether the desktop has a session bus to ask: its address given, or the bus's socket in the
// runtime directory. Without either, the bus library would try to start a bus of its own
// through the X server, which takes milliseconds and gives no portal.
bool sessionBusHere() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}

} // namespace

void askDesktopPrefersDark(QObject *context, int timeoutMs, std::function<void(bool)> answer) {
    if (!sessionBusHere())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage read = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    read << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, timeoutMs), context);
    connectGuarded(watcher, &QDBusPendingCallWatcher::finished, context,
                   [watcher, answer = std::move(answer)] {
                       watcher->deleteLater();
                       const QDBusPendingReply<QDBusVariant> reply = *watcher;
                       if (reply.isError())
                           return;
                       // The value comes as a variant within the variant.
                       QVariant value = reply.value().variant();
                       if (value.canConvert<QDBusVariant>())
                           value = value.value<QDBusVariant>().variant();
                       bool ok = false;
                       const uint scheme = value.toUInt(&ok);
                       if (ok && (scheme == prefersDark || scheme == prefersLight))
                           answer(scheme == prefersDark);
                   });
}
