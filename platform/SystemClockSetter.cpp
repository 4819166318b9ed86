/*
 * Turns a time or date typed as text into one SetTime call on the system bus and reports a
 * SetClockResult through the caller's callback. SetTime and SetDate each parse their half, fill
 * the other from the present clock and join in SetLocalDateTime, which converts to UTC and sends
 * the call. Input or a bus that fails beforehand goes through AnswerLater, so the callback does
 * not run inside the request on either path. Error replies are sorted by SetClockResultFromError.
 */
#include "platform/SystemClockSetter.h"

#include "platform/SetTimeTarget.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDateTime>
#include <QStringList>
#include <QTimeZone>
#include <QTimer>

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
    // Any error name not matched above ends here, so a new one still gets an answer.
    return SetClockResult::Failed;
}

namespace {

// Long enough for the user to read polkit's prompt and type a password (ms).
constexpr int AnswerTimeout = 5 * 60 * 1000;

QDBusMessage SetTimeCall(qint64 usecUtc)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("SetTime"));
    // The value is a point in time counted from 1970, not a step: 1000000 means one second after
    // 1970 began, not one second forward.
    const bool relative = false;
    const bool interactive = true;
    // The types and order form the D-Bus signature "xbb"; a plain int in place of a bool would
    // change it and the call would not match.
    call << usecUtc << relative << interactive;
    // This flag travels in the message header, apart from the interactive argument.
    call.setInteractiveAuthorizationAllowed(true);
    return call;
}

} // namespace

void SystemClockSetter::SetTime(const QString& timeText, Answered answered)
{
    const std::optional<QTime> time = TimeFromSetText(timeText);
    if (!time)
        return AnswerLater(SetClockResult::InvalidValue, std::move(answered));
    SetLocalDateTime(QDate::currentDate(), *time, std::move(answered));
}

void SystemClockSetter::SetDate(const QString& dateText, Answered answered)
{
    const std::optional<QDate> date = DateFromSetText(dateText);
    if (!date)
        return AnswerLater(SetClockResult::InvalidValue, std::move(answered));
    SetLocalDateTime(*date, QTime::currentTime(), std::move(answered));
}

void SystemClockSetter::SetLocalDateTime(QDate date, QTime time, Answered answered)
{
    // The zone is looked up at each request, not kept from an earlier one.
    const std::optional<qint64> usecUtc = UtcMicroseconds(date, time, QTimeZone::systemTimeZone());
    if (!usecUtc)
        return AnswerLater(SetClockResult::InvalidValue, std::move(answered));
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return AnswerLater(SetClockResult::ServiceMissing, std::move(answered));

    // If 300000 ms pass without a reply, the call ends in an error such as NoReply, reported as
    // ServiceMissing.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(SetTimeCall(*usecUtc), AnswerTimeout), &pending_);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &pending_,
                     [answered = std::move(answered)](QDBusPendingCallWatcher* answer) {
                         // The watcher is still emitting its signal, so it must not be deleted on
                         // the spot.
                         answer->deleteLater();
                         answered(answer->isError() ? SetClockResultFromError(answer->error().name())
                                                    : SetClockResult::Done);
                     });
}

void SystemClockSetter::AnswerLater(SetClockResult result, Answered answered)
{
    // With pending_ as context, the timer's callback is dropped if the setter is destroyed first.
    QTimer::singleShot(0, &pending_, [result, answered = std::move(answered)] { answered(result); });
}
