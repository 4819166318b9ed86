/*
 * Checks which D-Bus call a shutdown or log-off request turns into, and that a second request does
 * not ask again while the first one's question is open. The routing rows hand SessionExitRoute a
 * list of bus names and a session id, so no real desktop is needed, and compare its answer as one
 * line of text. The last test drives a SessionExit object with callbacks that note when they are
 * asked. The bus addresses are redirected before any of this runs.
 */
#include "platform/SessionExit.h"

#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(ExitRequest)

class tst_SessionExit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void choosesTheService_data();
    void choosesTheService();
    void asksOnceWhileItsQuestionIsOpen();

private:
    // Nothing is ever put into this directory, and it lives as long as the test object, so the
    // socket path made from it stays without a socket.
    QTemporaryDir noBus_;
};

// Both bus addresses name a socket that is not there: no session manager
// answers, and a request that would be sent reaches no bus at all.
void tst_SessionExit::initTestCase()
{
    const QByteArray nowhere = "unix:path=" + QFile::encodeName(noBus_.filePath(QStringLiteral("no-bus")));
    // A connection takes its address from the environment when it is made, so both variables must
    // be set before the first one is opened.
    qputenv("DBUS_SESSION_BUS_ADDRESS", nowhere);
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", nowhere);
}

// Each row: the request, what is on the session bus and the logind session the
// environment names, and the one call that must go out, written as
// "bus service path interface.method(arguments)".
void tst_SessionExit::choosesTheService_data()
{
    QTest::addColumn<ExitRequest>("request");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("sessionId");
    QTest::addColumn<QString>("expected");
    const auto off = ExitRequest::ShutDown;
    const auto logOff = ExitRequest::LogOff;
    const QString gnome = QStringLiteral("org.freedesktop.DBus org.gnome.SessionManager :1.4");
    // Both KDE names are present, as in a session where either could be called; the rows expect
    // org.kde.Shutdown to be preferred.
    const QString kde = QStringLiteral("org.kde.ksmserver org.kde.Shutdown");
    // The session id "c2" plays no part here: a session manager on the bus comes before logind.
    QTest::newRow("GNOME shuts down with its dialog")
        << off << gnome << "c2"
        << "session org.gnome.SessionManager /org/gnome/SessionManager org.gnome.SessionManager.Shutdown()";
    QTest::newRow("GNOME logs off without its confirmation")
        << logOff << gnome << "c2"
        << "session org.gnome.SessionManager /org/gnome/SessionManager org.gnome.SessionManager.Logout(1)";
    QTest::newRow("Plasma shuts down") << off << kde << ""
                                       << "session org.kde.Shutdown /Shutdown org.kde.Shutdown.logoutAndShutdown()";
    QTest::newRow("Plasma logs off") << logOff << kde << "" << "session org.kde.Shutdown /Shutdown org.kde.Shutdown.logout()";
    // With only org.kde.ksmserver present, the two requests differ in the middle argument alone: 2
    // to shut down, 0 to log off.
    QTest::newRow("older KDE halts through its session server")
        << off << "org.kde.ksmserver" << ""
        << "session org.kde.ksmserver /KSMServer org.kde.KSMServerInterface.logout(0,2,1)";
    QTest::newRow("older KDE logs off through its session server")
        << logOff << "org.kde.ksmserver" << ""
        << "session org.kde.ksmserver /KSMServer org.kde.KSMServerInterface.logout(0,0,1)";
    QTest::newRow("no session manager: logind powers off, interactively")
        << off << "org.freedesktop.DBus org.freedesktop.Notifications" << "c2"
        << "system org.freedesktop.login1 /org/freedesktop/login1 org.freedesktop.login1.Manager.PowerOff(true)";
    QTest::newRow("no session bus at all") << off << "" << ""
        << "system org.freedesktop.login1 /org/freedesktop/login1 org.freedesktop.login1.Manager.PowerOff(true)";
    QTest::newRow("logind ends the session the environment names")
        << logOff << "org.freedesktop.DBus" << "c2"
        << "system org.freedesktop.login1 /org/freedesktop/login1 org.freedesktop.login1.Manager.TerminateSession(c2)";
    // Without a session id it takes two steps: logind is asked which session process 4711 belongs
    // to, and Terminate then goes to the session it answers with.
    QTest::newRow("logind finds the caller's session first")
        << logOff << "org.freedesktop.DBus" << ""
        << "system org.freedesktop.login1 /org/freedesktop/login1 org.freedesktop.login1.Manager.GetSessionByPID(4711) "
           "then Terminate";
    // Names must match as a whole; a prefix test would send this row to GNOME.
    QTest::newRow("a name that only starts like GNOME's is no session manager")
        << off << "org.gnome.SessionManager.EndSessionDialog" << ""
        << "system org.freedesktop.login1 /org/freedesktop/login1 org.freedesktop.login1.Manager.PowerOff(true)";
}

void tst_SessionExit::choosesTheService()
{
    QFETCH(ExitRequest, request);
    QFETCH(QString, names);
    QFETCH(QString, sessionId);
    QFETCH(QString, expected);
    // SkipEmptyParts makes an empty column an empty list instead of a list holding one empty name.
    const SessionExitCall call = SessionExitRoute(request, names.split(u' ', Qt::SkipEmptyParts), sessionId, 4711);
    QStringList arguments;
    for (const QVariant& argument : call.arguments)
        arguments << argument.toString();
    // The seventh place follows the bracket directly, so its text brings its own space. Logging
    // off with id "c2" and no session manager gives "system", the logind service and path, then
    // "TerminateSession(c2)".
    const QString written = QStringLiteral("%1 %2 %3 %4.%5(%6)%7")
                                .arg(call.bus == SessionExitCall::Bus::Session ? QStringLiteral("session")
                                                                               : QStringLiteral("system"),
                                     call.service, call.path, call.interface, call.method, arguments.join(u','),
                                     call.terminatesAnsweredSession ? QStringLiteral(" then Terminate") : QString());
    QCOMPARE(written, expected);
    // The routes over the session bus are the ones expected to ask the programs first; those over
    // the system bus, to logind, are not.
    QCOMPARE(call.AsksProgramsFirst(), expected.startsWith(u"session"));
}

// A request that comes while the question for another is open (its answer
// is awaited in a nested event loop) is covered by that question.
void tst_SessionExit::asksOnceWhileItsQuestionIsOpen()
{
    SessionExit exit;
    QStringList asked;
    exit.ExitWindows(ExitRequest::ShutDown, [&] {
        asked << QStringLiteral("first");
        // This call comes from inside the first callback, so the question is still open and the
        // inner callback must not run.
        exit.ExitWindows(ExitRequest::ShutDown, [&] {
            asked << QStringLiteral("while the first is open");
            return false;
        });
        return false;
    });
    // The first question has been answered with false by now, so a new request must ask again. A
    // mark left set by the first call would swallow this one.
    exit.ExitWindows(ExitRequest::LogOff, [&] {
        asked << QStringLiteral("after");
        return false;
    });
    QCOMPARE(asked, (QStringList{QStringLiteral("first"), QStringLiteral("after")}));
}

QTEST_GUILESS_MAIN(tst_SessionExit)
#include "tst_SessionExit.moc"
