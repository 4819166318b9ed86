#include "platform/SessionExit.h"

#include "platform/SessionExitRoute.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

QDBusConnection BusOf(SessionExitCall::Bus bus)
{
    return bus == SessionExitCall::Bus::Session ? QDBusConnection::sessionBus() : QDBusConnection::systemBus();
}

QDBusMessage MessageOf(const SessionExitCall& call)
{
    QDBusMessage message = QDBusMessage::createMethodCall(call.service, call.path, call.interface, call.method);
    message.setArguments(call.arguments);
    message.setInteractiveAuthorizationAllowed(true);
    return message;
}

} // namespace

void SessionExit::Request(ExitRequest request)
{
    const QString sessionId = qEnvironmentVariable("XDG_SESSION_ID");
    const auto pid = static_cast<quint32>(QCoreApplication::applicationPid());
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected()) {
        Send(SessionExitRoute(request, {}, sessionId, pid));
        return;
    }
    // Which session manager is there is asked without waiting, so that the
    // clock keeps ticking until the session answers.
    const QDBusMessage listNames =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    auto* watcher = new QDBusPendingCallWatcher(session.asyncCall(listNames), &pending_);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &pending_,
                     [this, request, sessionId, pid](QDBusPendingCallWatcher* answered) {
                         const QDBusPendingReply<QStringList> names = *answered;
                         answered->deleteLater();
                         Send(SessionExitRoute(request, names.isValid() ? names.value() : QStringList(), sessionId,
                                               pid));
                     });
}

void SessionExit::Send(const SessionExitCall& call)
{
    QDBusConnection bus = BusOf(call.bus);
    if (!call.terminatesAnsweredSession) {
        bus.send(MessageOf(call));
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(MessageOf(call)), &pending_);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &pending_,
                     [this](QDBusPendingCallWatcher* answered) {
                         const QDBusPendingReply<QDBusObjectPath> session = *answered;
                         answered->deleteLater();
                         if (!session.isValid())
                             return;
                         SessionExitCall terminate;
                         terminate.service = QStringLiteral("org.freedesktop.login1");
                         terminate.path = session.value().path();
                         terminate.interface = QStringLiteral("org.freedesktop.login1.Session");
                         terminate.method = QStringLiteral("Terminate");
                         Send(terminate);
                     });
}
