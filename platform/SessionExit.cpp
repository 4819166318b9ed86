/*
 * Turns a shut-down or log-off request into D-Bus traffic that never blocks the event loop.
 * ExitWindows asks the session bus which names are registered, SessionExitRoute picks the receiver
 * from that answer, Dispatch puts the user's confirmation in front of calls bound for logind, and
 * Send posts the message. When logind is used for a log-off without a known session id, Send runs
 * twice: once to find the session, once to end it. The reply watchers are children of pending_, so
 * destroying the SessionExit drops the steps still to come.
 */
#include "platform/SessionExit.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

using Bus = SessionExitCall::Bus;

// Gnome and KdeShutdown serve both as the bus name looked for and as the interface of the call;
// the other two are bus names only.
const QString Gnome = QStringLiteral("org.gnome.SessionManager");
const QString KdeShutdown = QStringLiteral("org.kde.Shutdown");
const QString KdeSessionServer = QStringLiteral("org.kde.ksmserver");
const QString Logind = QStringLiteral("org.freedesktop.login1");

// GNOME's log-off modes: 1 logs off without its confirmation dialog, yet
// still lets applications that inhibit logging off object.
constexpr quint32 GnomeLogoutNoConfirmation = 1;

// KDE's session server: no confirmation, log off alone or halt, try now.
constexpr int KdeConfirmNo = 0;
constexpr int KdeTypeLogout = 0;
constexpr int KdeTypeHalt = 2;
constexpr int KdeModeTryNow = 1;

QDBusConnection BusOf(Bus bus)
{
    return bus == Bus::Session ? QDBusConnection::sessionBus() : QDBusConnection::systemBus();
}

QDBusMessage MessageOf(const SessionExitCall& call)
{
    QDBusMessage message = QDBusMessage::createMethodCall(call.service, call.path, call.interface, call.method);
    message.setArguments(call.arguments);
    // Lets the service wait for an authorization dialog; without this flag a call that needs
    // authorization may be refused at once.
    message.setInteractiveAuthorizationAllowed(true);
    return message;
}

} // namespace

SessionExitCall SessionExitRoute(ExitRequest request, const QStringList& sessionBusNames,
                                 const QString& sessionId, quint32 pid)
{
    const bool shutDown = request == ExitRequest::ShutDown;
    // The order of the tests decides when several names are registered: GNOME, then
    // org.kde.Shutdown, then ksmserver.
    if (sessionBusNames.contains(Gnome)) {
        if (shutDown)
            return {Bus::Session, Gnome, QStringLiteral("/org/gnome/SessionManager"), Gnome,
                    QStringLiteral("Shutdown"), {}};
        // The mode is wrapped as a quint32 because D-Bus arguments are typed: a plain int would go
        // out with another signature.
        return {Bus::Session, Gnome, QStringLiteral("/org/gnome/SessionManager"), Gnome,
                QStringLiteral("Logout"), {QVariant::fromValue(GnomeLogoutNoConfirmation)}};
    }
    if (sessionBusNames.contains(KdeShutdown))
        return {Bus::Session, KdeShutdown, QStringLiteral("/Shutdown"), KdeShutdown,
                shutDown ? QStringLiteral("logoutAndShutdown") : QStringLiteral("logout"), {}};
    // A shut-down sends 0, 2, 1 and a log-off 0, 0, 1.
    if (sessionBusNames.contains(KdeSessionServer))
        return {Bus::Session, KdeSessionServer, QStringLiteral("/KSMServer"),
                QStringLiteral("org.kde.KSMServerInterface"), QStringLiteral("logout"),
                {KdeConfirmNo, shutDown ? KdeTypeHalt : KdeTypeLogout, KdeModeTryNow}};

    const QString manager = QStringLiteral("/org/freedesktop/login1");
    const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
    // Interactive: polkit may ask the user for a password instead of refusing.
    if (shutDown)
        return {Bus::System, Logind, manager, managerInterface, QStringLiteral("PowerOff"), {true}};
    if (!sessionId.isEmpty())
        return {Bus::System, Logind, manager, managerInterface, QStringLiteral("TerminateSession"), {sessionId}};
    // The closing true sets terminatesAnsweredSession: this call ends nothing itself, and Send
    // must follow it up.
    return {Bus::System, Logind, manager, managerInterface, QStringLiteral("GetSessionByPID"),
            {QVariant::fromValue(pid)}, true};
}

void SessionExit::ExitWindows(ExitRequest request, std::function<bool()> confirm)
{
    const QString sessionId = qEnvironmentVariable("XDG_SESSION_ID");
    const auto pid = static_cast<quint32>(QCoreApplication::applicationPid());
    QDBusConnection session = QDBusConnection::sessionBus();
    // With no session bus there are no names to ask for; the empty list leads to logind, and
    // confirm runs before ExitWindows returns.
    if (!session.isConnected()) {
        Dispatch(SessionExitRoute(request, {}, sessionId, pid), confirm);
        return;
    }
    // Which session manager is there is asked without waiting, so that the
    // clock keeps ticking until the session answers.
    const QDBusMessage listNames =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    auto* watcher = new QDBusPendingCallWatcher(session.asyncCall(listNames), &pending_);
    // The lambda keeps copies, confirm included, because it runs after ExitWindows has returned.
    // Whatever confirm refers to must still exist then.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &pending_,
                     [this, request, sessionId, pid, confirm](QDBusPendingCallWatcher* answered) {
                         const QDBusPendingReply<QStringList> names = *answered;
                         answered->deleteLater();
                         // A failed answer counts as an empty list, so the request still goes out,
                         // through logind and after confirmation.
                         Dispatch(SessionExitRoute(request, names.isValid() ? names.value() : QStringList(),
                                                   sessionId, pid),
                                  confirm);
                     });
}

void SessionExit::Dispatch(const SessionExitCall& call, const std::function<bool()>& confirm)
{
    if (!call.AsksProgramsFirst()) {
        if (confirming_)
            return;
        // Set before confirm runs: if its question spins an event loop, another answered request
        // can enter Dispatch meanwhile and must find the flag.
        confirming_ = true;
        const bool confirmed = confirm();
        confirming_ = false;
        if (!confirmed)
            return;
    }
    Send(call);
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
                         // If logind knows no session for the process, the log-off ends here
                         // without effect.
                         if (!session.isValid())
                             return;
                         // Bus and terminatesAnsweredSession keep their defaults, System and
                         // false, so the nested Send takes the short branch and goes no deeper. It
                         // bypasses Dispatch because the user has already confirmed.
                         SessionExitCall terminate;
                         terminate.service = QStringLiteral("org.freedesktop.login1");
                         terminate.path = session.value().path();
                         terminate.interface = QStringLiteral("org.freedesktop.login1.Session");
                         terminate.method = QStringLiteral("Terminate");
                         Send(terminate);
                     });
}
