/*
 * Runs a private D-Bus daemon with a mocked service on it and points this process at it. The order
 * in Start matters: the daemon must be listening before its address goes into the environment, and
 * the environment must be set before Qt first opens the system bus, since Qt then keeps that
 * connection.
 */
#include "tests/support/MockedSystemBus.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtTest>

MockedSystemBus::~MockedSystemBus()
{
    // The mock goes first, while its bus is still there; each process gets ten seconds to end
    // before it is killed.
    for (QProcess* process : {&mock_, &bus_}) {
        process->terminate();
        if (!process->waitForFinished(10000))
            process->kill();
    }
}

void MockedSystemBus::Start(const QString& templateName, const QString& service)
{
    QVERIFY(folder_.isValid());
    const QString address = QStringLiteral("unix:path=") + folder_.filePath(QStringLiteral("bus"));
    bus_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                               QStringLiteral("--nopidfile"), QStringLiteral("--address=") + address,
                                               QStringLiteral("--print-address=1")});
    QVERIFY2(bus_.waitForStarted(), "dbus-daemon does not start");
    QTRY_VERIFY_WITH_TIMEOUT(bus_.canReadLine(), 10000);
    // Only the beginning is compared, because the daemon adds its guid after the path.
    QVERIFY(bus_.readLine().startsWith(address.toUtf8()));

    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    // Debian's interpreter: the one python3-dbusmock is installed for.
    mock_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mock_.setStandardOutputFile(QProcess::nullDevice());
    mock_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                                                     QStringLiteral("--system"), QStringLiteral("--template"),
                                                     templateName});
    QVERIFY2(mock_.waitForStarted(), "python3-dbusmock does not start");

    QDBusConnection system = QDBusConnection::systemBus();
    QVERIFY(system.isConnected());
    QVERIFY(!address.contains(QStringLiteral("/run/dbus/system_bus_socket")));
    QCOMPARE(qgetenv("DBUS_SYSTEM_BUS_ADDRESS"), address.toUtf8());
    // The process having started is not enough: the interpreter still has to load the template and
    // claim the name.
    QTRY_VERIFY_WITH_TIMEOUT(system.interface()->isServiceRegistered(service).value(), 20000);
    QCOMPARE(qint64(system.interface()->servicePid(service).value()), mock_.processId());
}
