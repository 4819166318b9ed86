#include "platform/SystemClockSetter.h"

#include "platform/SetTimeTarget.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDateTime>
#include <QEventLoop>
#include <QStringList>
#include <QTimeZone>

SetClockResult SetClockResultFromError(const QString& errorName)
{
    // polkit said no, or gave the user no chance to say yes.
    static const QStringList refused{
        QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
        QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"),
        QStringLiteral("org.freedesktop.PolicyKit1.Error.NotAuthorized"),
    };
    // Nobody answered: no bus, no timedated, or no reply within the wait.
    static const QStringList missing{
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
        QStringLiteral("org.freedesktop.DBus.Error.Timeout"),
        QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
    };
    if (refused.contains(errorName))
        return SetClockResult::NotAuthorized;
    if (errorName == QLatin1String("org.freedesktop.timedate1.AutomaticTimeSyncEnabled"))
        return SetClockResult::AutomaticSync;
    if (missing.contains(errorName))
        return SetClockResult::ServiceMissing;
    // timedated's answer to a time it will not take (none, or before 1970).
    if (errorName == QLatin1String("org.freedesktop.DBus.Error.InvalidArgs"))
        return SetClockResult::InvalidValue;
    return SetClockResult::Failed;
}

namespace {

// Long enough for the user to read polkit's prompt and type a password (ms).
constexpr int AnswerTimeout = 5 * 60 * 1000;

SetClockResult SendSetTime(qint64 usecUtc)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return SetClockResult::ServiceMissing;

    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("SetTime"));
    const bool relative = false;
    const bool interactive = true;
    call << usecUtc << relative << interactive;
    call.setInteractiveAuthorizationAllowed(true);

    QDBusPendingCallWatcher answer(bus.asyncCall(call, AnswerTimeout));
    QEventLoop waiting;
    // The watcher reports through this thread's event queue, so an answer that
    // comes after the check still ends the loop.
    QObject::connect(&answer, &QDBusPendingCallWatcher::finished, &waiting, &QEventLoop::quit);
    if (!answer.isFinished())
        waiting.exec();
    if (answer.isError())
        return SetClockResultFromError(answer.error().name());
    return SetClockResult::Done;
}

SetClockResult SetLocalDateTime(QDate date, QTime time)
{
    const std::optional<qint64> usecUtc = UtcMicroseconds(date, time, QTimeZone::systemTimeZone());
    return usecUtc ? SendSetTime(*usecUtc) : SetClockResult::InvalidValue;
}

} // namespace

SetClockResult SystemClockSetter::SetTime(const QString& timeText)
{
    const std::optional<QTime> time = TimeFromSetText(timeText);
    if (!time)
        return SetClockResult::InvalidValue;
    return SetLocalDateTime(QDate::currentDate(), *time);
}

SetClockResult SystemClockSetter::SetDate(const QString& dateText)
{
    const std::optional<QDate> date = DateFromSetText(dateText);
    if (!date)
        return SetClockResult::InvalidValue;
    return SetLocalDateTime(*date, QTime::currentTime());
}
