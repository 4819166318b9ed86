/*
 * Maps a request and the names on the session bus to the one D-Bus call that carries it out.
 * Nothing is sent or looked up here, so the result depends on the arguments alone. Desktop session
 * managers are tried first; logind is the fallback and is returned without a check that it is
 * there.
 */
#include "platform/SessionExitRoute.h"

namespace {

using Bus = SessionExitCall::Bus;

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

} // namespace

// The session id and pid matter only for a log-off that reaches logind; the other routes ignore
// them.
SessionExitCall SessionExitRoute(ExitRequest request, const QStringList& sessionBusNames,
                                 const QString& sessionId, quint32 pid)
{
    const bool shutDown = request == ExitRequest::ShutDown;
    if (sessionBusNames.contains(Gnome)) {
        if (shutDown)
            return {Bus::Session, Gnome, QStringLiteral("/org/gnome/SessionManager"), Gnome,
                    QStringLiteral("Shutdown"), {}};
        return {Bus::Session, Gnome, QStringLiteral("/org/gnome/SessionManager"), Gnome,
                QStringLiteral("Logout"), {QVariant::fromValue(GnomeLogoutNoConfirmation)}};
    }
    // Tested before ksmserver, so when both names are registered the call carries no arguments and
    // the method name alone tells log-off from shut-down.
    if (sessionBusNames.contains(KdeShutdown))
        return {Bus::Session, KdeShutdown, QStringLiteral("/Shutdown"), KdeShutdown,
                shutDown ? QStringLiteral("logoutAndShutdown") : QStringLiteral("logout"), {}};
    if (sessionBusNames.contains(KdeSessionServer))
        return {Bus::Session, KdeSessionServer, QStringLiteral("/KSMServer"),
                QStringLiteral("org.kde.KSMServerInterface"), QStringLiteral("logout"),
                {KdeConfirmNo, shutDown ? KdeTypeHalt : KdeTypeLogout, KdeModeTryNow}};

    const QString manager = QStringLiteral("/org/freedesktop/login1");
    const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
    // Interactive: polkit may ask the user for a password instead of refusing.
    if (shutDown)
        return {Bus::System, Logind, manager, managerInterface, QStringLiteral("PowerOff"), {true}};
    // A known id ends the session in one call. An empty one yields GetSessionByPID with the last
    // field true, which tells the sender to terminate the session named in the answer.
    if (!sessionId.isEmpty())
        return {Bus::System, Logind, manager, managerInterface, QStringLiteral("TerminateSession"), {sessionId}};
    return {Bus::System, Logind, manager, managerInterface, QStringLiteral("GetSessionByPID"),
            {QVariant::fromValue(pid)}, true};
}
