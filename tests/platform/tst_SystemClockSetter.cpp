// Runs the clock setter against python3-dbusmock's timedated template on a
// private bus of its own, which the process takes as its system bus. The real
// system bus and the real clock are never reached: the bus address is checked,
// and so is the process that owns the time service's name, before the first
// call.

#include "platform/SystemClockSetter.h"
#include "tests/support/MockedSystemBus.h"

#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QTimeZone>
#include <QTimer>
#include <QtTest>

#include <optional>

namespace {

// The same string is both the service's bus name and the interface that SetTime belongs to, so
// SetTimeBody passes it as the interface as well.
const QString TimedateService = QStringLiteral("org.freedesktop.timedate1");
const QString TimedatePath = QStringLiteral("/org/freedesktop/timedate1");
const QString MockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
const QByteArray Zone = QByteArrayLiteral("Asia/Tokyo");

// A mock body for SetTime that refuses with the given D-Bus error.
QString Refusing(const QString& errorName)
{
    // The text is Python that the mock runs as the body of SetTime. Raising the exception makes
    // the mock answer with a D-Bus error of this name instead of a reply.
    return QStringLiteral("raise dbus.exceptions.DBusException('refused', name='%1')").arg(errorName);
}

// Microseconds since the epoch at which a Tokyo clock shows `local`.
qint64 TokyoUsec(QDate date, QTime time)
{
    // Tokyo is nine hours ahead of UTC without summer time, so 10:00 on 7 July 1997 there is 01:00
    // UTC: 868237200000 ms, or 868237200000000 µs after multiplying by 1000.
    return QDateTime(date, time, QTimeZone(Zone)).toMSecsSinceEpoch() * 1000;
}

QDateTime TokyoNow()
{
    return QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(Zone));
}

} // namespace

class tst_SystemClockSetter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void setTimeKeepsTodaysDate();
    void setDateKeepsTheTimeOfDay();
    void invalidTextSendsNothing_data();
    void invalidTextSendsNothing();
    void refusalNamesTheReason_data();
    void refusalNamesTheReason();
    void eventsRunWhileTheServiceThinks();
    void answerOfAGoneSetterGoesNowhere();
    void missingServiceIsReported(); // stops the mock: keep it last

private:
    QDBusMessage CallMock(const QString& method, const QVariantList& arguments) const;
    void SetTimeBody(const QString& code) const;
    // The arguments of each SetTime the mock received, in order.
    QList<QVariantList> SetTimeCalls() const;
    // The answer to setter_.SetTime, or SetDate, once it has come.
    SetClockResult SetTime(const QString& timeText);
    SetClockResult SetDate(const QString& dateText);
    static SetClockResult Awaited(const std::function<void(SystemClockSetter::Answered)>& ask);

    MockedSystemBus bus_;
    // Built together with the test object, before initTestCase sets the bus address, so
    // constructing a setter must not open the system bus.
    SystemClockSetter setter_;
};

void tst_SystemClockSetter::initTestCase()
{
    // Before anything reads the time zone or opens the system bus.
    qputenv("TZ", Zone);
    bus_.Start(QStringLiteral("timedated"), TimedateService);
}

void tst_SystemClockSetter::init()
{
    // The mock's log outlives a test, so it is emptied here; the tests that count calls then see
    // just their own.
    QVERIFY(CallMock(QStringLiteral("ClearCalls"), {}).type() == QDBusMessage::ReplyMessage);
    // Puts back a body without code, so a refusal or a delay set by one test does not reach the
    // next.
    SetTimeBody(QString());
}

// Blocks until the mock answers. A failure comes back as an error message rather than an
// exception, so callers look at the reply's type.
QDBusMessage tst_SystemClockSetter::CallMock(const QString& method, const QVariantList& arguments) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(TimedateService, TimedatePath, MockInterface, method);
    call.setArguments(arguments);
    return QDBusConnection::systemBus().call(call);
}

void tst_SystemClockSetter::SetTimeBody(const QString& code) const
{
    // The arguments are interface, method, input signature, output signature and body. "xbb" is a
    // 64-bit integer followed by two booleans: the time in microseconds, whether it is relative,
    // and whether the user may be asked to authorise. Adding a method that exists replaces its
    // body.
    const QDBusMessage reply = CallMock(QStringLiteral("AddMethod"),
                                        {TimedateService, QStringLiteral("SetTime"), QStringLiteral("xbb"),
                                         QString(), code});
    // A failure here is recorded against the running test but returns only from this helper; the
    // caller goes on.
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
}

QList<QVariantList> tst_SystemClockSetter::SetTimeCalls() const
{
    const QDBusMessage reply = CallMock(QStringLiteral("GetMethodCalls"), {QStringLiteral("SetTime")});
    QList<QVariantList> calls;
    if (reply.type() != QDBusMessage::ReplyMessage)
        return calls;
    // The const matters: it selects the reading overloads of beginStructure and endStructure,
    // where a non-const argument would pick the writing ones.
    const auto log = reply.arguments().value(0).value<QDBusArgument>();
    log.beginArray();
    while (!log.atEnd()) {
        quint64 timestamp = 0;
        QVariantList arguments;
        log.beginStructure();
        // Fields are read in the order they were sent, so the timestamp has to be taken out to
        // reach the arguments, although it is then dropped.
        log >> timestamp >> arguments;
        log.endStructure();
        calls << arguments;
    }
    log.endArray();
    return calls;
}

SetClockResult tst_SystemClockSetter::SetTime(const QString& timeText)
{
    return Awaited([this, &timeText](SystemClockSetter::Answered answered) { setter_.SetTime(timeText, answered); });
}

SetClockResult tst_SystemClockSetter::SetDate(const QString& dateText)
{
    return Awaited([this, &dateText](SystemClockSetter::Answered answered) { setter_.SetDate(dateText, answered); });
}

SetClockResult tst_SystemClockSetter::Awaited(const std::function<void(SystemClockSetter::Answered)>& ask)
{
    std::optional<SetClockResult> answer;
    int answers = 0;
    ask([&answer, &answers](SetClockResult result) {
        answer = result;
        ++answers;
    });
    // Never inside the call: the caller has always returned first. A wrong
    // way of answering gives a result no call gives, which the comparison
    // with the expected one shows.
    if (answer)
        return SetClockResult(-1);
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 20000))
        return SetClockResult(-2);
    QCoreApplication::processEvents();
    return answers == 1 ? *answer : SetClockResult(-3);
}

void tst_SystemClockSetter::setTimeKeepsTodaysDate()
{
    const QDate before = TokyoNow().date();
    QCOMPARE(SetTime(QStringLiteral("10:00:00")), SetClockResult::Done);
    const QDate after = TokyoNow().date();

    const QList<QVariantList> calls = SetTimeCalls();
    QCOMPARE(calls.size(), 1);
    const QVariantList& arguments = calls.first();
    QCOMPARE(arguments.size(), 3);
    const qint64 usec = arguments[0].toLongLong();
    QVERIFY2(usec == TokyoUsec(before, QTime(10, 0)) || usec == TokyoUsec(after, QTime(10, 0)),
             qPrintable(QString::number(usec)));
    QCOMPARE(arguments[1].toBool(), false); // absolute
    QCOMPARE(arguments[2].toBool(), true);  // polkit may ask for a password
}

void tst_SystemClockSetter::setDateKeepsTheTimeOfDay()
{
    const QTime before = TokyoNow().time();
    QCOMPARE(SetDate(QStringLiteral("1997/07/07")), SetClockResult::Done);
    const QTime after = TokyoNow().time();
    if (after < before)
        QSKIP("midnight passed during the call");

    const QList<QVariantList> calls = SetTimeCalls();
    QCOMPARE(calls.size(), 1);
    const qint64 usec = calls.first().value(0).toLongLong();
    QVERIFY2(usec >= TokyoUsec(QDate(1997, 7, 7), before) && usec <= TokyoUsec(QDate(1997, 7, 7), after),
             qPrintable(QString::number(usec)));
    QCOMPARE(calls.first().value(2).toBool(), true);
}

// The rows cover days the calendar lacks (1997 is no leap year), a real day written with the wrong
// separator, an hour beyond 23 and no text at all.
void tst_SystemClockSetter::invalidTextSendsNothing_data()
{
    QTest::addColumn<bool>("isDate");
    QTest::addColumn<QString>("text");
    QTest::newRow("31 April") << true << "1997/04/31";
    QTest::newRow("29 February, common year") << true << "1997/02/29";
    QTest::newRow("date with hyphens") << true << "1997-07-07";
    QTest::newRow("hour 24") << false << "24:00:00";
    QTest::newRow("empty time") << false << "";
}

void tst_SystemClockSetter::invalidTextSendsNothing()
{
    QFETCH(bool, isDate);
    QFETCH(QString, text);
    const SetClockResult result = isDate ? SetDate(text) : SetTime(text);
    QCOMPARE(result, SetClockResult::InvalidValue);
    QVERIFY(SetTimeCalls().isEmpty());
}

void tst_SystemClockSetter::refusalNamesTheReason_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<SetClockResult>("result");
    QTest::newRow("NTP on") << "org.freedesktop.timedate1.AutomaticTimeSyncEnabled" << SetClockResult::AutomaticSync;
    QTest::newRow("polkit said no") << "org.freedesktop.DBus.Error.AccessDenied" << SetClockResult::NotAuthorized;
    QTest::newRow("no password prompt") << "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"
                                        << SetClockResult::NotAuthorized;
    QTest::newRow("something else") << "org.freedesktop.DBus.Error.IOError" << SetClockResult::Failed;
}

void tst_SystemClockSetter::refusalNamesTheReason()
{
    QFETCH(QString, error);
    QFETCH(SetClockResult, result);
    SetTimeBody(Refusing(error));
    QCOMPARE(SetTime(QStringLiteral("10:00:00")), result);
    QCOMPARE(SetDate(QStringLiteral("1997/07/07")), result);
    QCOMPARE(SetTimeCalls().size(), 2);
}

void tst_SystemClockSetter::eventsRunWhileTheServiceThinks()
{
    // As long as a user takes to type the password, the clock keeps ticking.
    SetTimeBody(QStringLiteral("import time; time.sleep(0.5)"));
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&ticks] { ++ticks; });
    tick.start(20);
    std::optional<SetClockResult> answer;
    setter_.SetTime(QStringLiteral("10:00:00"), [&answer](SetClockResult result) { answer = result; });
    QVERIFY(!answer);
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 20000);
    QCOMPARE(*answer, SetClockResult::Done);
    QVERIFY(ticks > 0);
}

void tst_SystemClockSetter::answerOfAGoneSetterGoesNowhere()
{
    // The program ends while the service still thinks (a password prompt):
    // its dialog is gone, and so is what the answer was for.
    SetTimeBody(QStringLiteral("import time; time.sleep(0.3)"));
    bool answered = false;
    {
        SystemClockSetter ending;
        ending.SetTime(QStringLiteral("10:00:00"), [&answered](SetClockResult) { answered = true; });
    }
    // The answer comes and goes by; a setter asked after it gets its own.
    QCOMPARE(SetTime(QStringLiteral("10:00:00")), SetClockResult::Done);
    QCOMPARE(SetTimeCalls().size(), 2);
    QVERIFY(!answered);
}

void tst_SystemClockSetter::missingServiceIsReported()
{
    bus_.Mock().terminate();
    QVERIFY(bus_.Mock().waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!QDBusConnection::systemBus().interface()->isServiceRegistered(TimedateService).value(),
                             10000);
    QCOMPARE(SetTime(QStringLiteral("10:00:00")), SetClockResult::ServiceMissing);
}

// No window is needed, but the processes, the timer and D-Bus need the event loop of a core
// application.
QTEST_GUILESS_MAIN(tst_SystemClockSetter)
#include "tst_SystemClockSetter.moc"
