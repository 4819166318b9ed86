// The clock setter's reading of the time service's refusals, on its own: unlike
// the setter's other tests it needs no bus.

#include "platform/SystemClockSetter.h"

#include <QtTest>

// Feeds error names straight to the function that maps them, so names a mock would rarely produce
// are covered too.
class tst_TimedateErrors : public QObject {
    Q_OBJECT

private slots:
    void namesTheReason_data();
    void namesTheReason();
};

void tst_TimedateErrors::namesTheReason_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<SetClockResult>("result");
    QTest::newRow("access denied") << "org.freedesktop.DBus.Error.AccessDenied" << SetClockResult::NotAuthorized;
    QTest::newRow("no interactive authorisation")
        << "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired" << SetClockResult::NotAuthorized;
    QTest::newRow("polkit said no") << "org.freedesktop.PolicyKit1.Error.NotAuthorized"
                                    << SetClockResult::NotAuthorized;
    QTest::newRow("NTP on") << "org.freedesktop.timedate1.AutomaticTimeSyncEnabled" << SetClockResult::AutomaticSync;
    // This row and the next two share one result: nobody owns the name, the owner does not answer,
    // or there is no connection to ask through.
    QTest::newRow("no timedated") << "org.freedesktop.DBus.Error.ServiceUnknown" << SetClockResult::ServiceMissing;
    QTest::newRow("no answer") << "org.freedesktop.DBus.Error.NoReply" << SetClockResult::ServiceMissing;
    QTest::newRow("no bus") << "org.freedesktop.DBus.Error.Disconnected" << SetClockResult::ServiceMissing;
    // The service's own rejection gives the same result as text that the setter turns down before
    // sending.
    QTest::newRow("time refused") << "org.freedesktop.DBus.Error.InvalidArgs" << SetClockResult::InvalidValue;
    QTest::newRow("anything else") << "org.freedesktop.DBus.Error.Failed" << SetClockResult::Failed;
    // An error without a name must fall through to the general failure, not pass for success.
    QTest::newRow("no name") << "" << SetClockResult::Failed;
}

void tst_TimedateErrors::namesTheReason()
{
    QFETCH(QString, error);
    QFETCH(SetClockResult, result);
    QCOMPARE(SetClockResultFromError(error), result);
}

// The mapping works on plain strings, so no application object is created.
QTEST_APPLESS_MAIN(tst_TimedateErrors)
#include "tst_TimedateErrors.moc"
