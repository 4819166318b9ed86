// Runs the sleep watcher against python3-dbusmock's logind template on a
// private bus of its own, which the process takes as its system bus. The real
// system bus is never reached: the bus address is checked, and so is the
// process that owns logind's name, before the first signal.

#include "platform/SleepWatcher.h"
#include "tests/support/MockedSystemBus.h"

#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtTest>

namespace {

const QString LogindService = QStringLiteral("org.freedesktop.login1");
const QString LogindPath = QStringLiteral("/org/freedesktop/login1");
const QString ManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

class tst_SleepWatcher : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tellsOfEachWakeUpOnly_data();
    void tellsOfEachWakeUpOnly();

public slots:
    // Every PrepareForSleep the process's bus connection has received.
    void Seen(bool) { ++seen_; }

private:
    void EmitPrepareForSleep(bool start) const;
    bool Subscribed() const;

    MockedSystemBus bus_;
    int seen_ = 0;
};

void tst_SleepWatcher::initTestCase()
{
    bus_.Start(QStringLiteral("logind"), LogindService);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QDBusConnection::systemBus().connect(LogindService, LogindPath, ManagerInterface,
                                                 QStringLiteral("PrepareForSleep"), this, SLOT(Seen(bool))));
}

void tst_SleepWatcher::EmitPrepareForSleep(bool start) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(LogindService, LogindPath,
                                                       QStringLiteral("org.freedesktop.DBus.Mock"),
                                                       QStringLiteral("EmitSignal"));
    call.setArguments({ManagerInterface, QStringLiteral("PrepareForSleep"), QStringLiteral("b"),
                       QVariantList{start}});
    const QDBusMessage reply = QDBusConnection::systemBus().call(call);
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
}

// Whether the bus holds this process's request for PrepareForSleep (the
// bus's own statistics), so that a signal sent now reaches it.
bool tst_SleepWatcher::Subscribed() const
{
    QDBusConnection system = QDBusConnection::systemBus();
    const QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                             QStringLiteral("/org/freedesktop/DBus"),
                                                             QStringLiteral("org.freedesktop.DBus.Debug.Stats"),
                                                             QStringLiteral("GetAllMatchRules"));
    const QDBusMessage reply = system.call(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    QMap<QString, QStringList> rules;
    reply.arguments().first().value<QDBusArgument>() >> rules;
    return rules.value(system.baseService()).join(QLatin1Char(' ')).contains(QStringLiteral("member='PrepareForSleep'"));
}

void tst_SleepWatcher::tellsOfEachWakeUpOnly_data()
{
    QTest::addColumn<QList<bool>>("announced"); // PrepareForSleep's argument, in order
    QTest::addColumn<int>("wakeUps");
    QTest::newRow("going to sleep") << QList<bool>{true} << 0;
    QTest::newRow("a sleep and its wake-up") << QList<bool>{true, false} << 1;
    QTest::newRow("two sleeps") << QList<bool>{true, false, true, false} << 2;
    QTest::newRow("a wake-up alone") << QList<bool>{false} << 1;
}

void tst_SleepWatcher::tellsOfEachWakeUpOnly()
{
    QFETCH(QList<bool>, announced);
    QFETCH(int, wakeUps);
    SleepWatcher watcher;
    int told = 0;
    watcher.OnResume([&told] { ++told; });
    QTRY_VERIFY_WITH_TIMEOUT(Subscribed(), 10000);
    const int seenBefore = seen_;
    for (const bool start : announced)
        EmitPrepareForSleep(start);
    // The test's own subscription sees each signal after the watcher's.
    QTRY_COMPARE(seen_, seenBefore + int(announced.size()));
    QCOMPARE(told, wakeUps);
}

QTEST_MAIN(tst_SleepWatcher)
#include "tst_SleepWatcher.moc"
