#pragma once

#include "platform/Platform.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QTime>

#include <functional>

// Why the time service (org.freedesktop.timedate1) did not set the clock, from
// the name of the D-Bus error it or the bus answered with.
SetClockResult SetClockResultFromError(const QString& errorName);

// Sets the system clock through systemd's time service
// (org.freedesktop.timedate1.SetTime on the system bus). The service asks
// polkit, which may ask the user for an administrator's password; this
// process needs no privilege of its own.
//
// Nothing here waits: a request returns at once and its answer comes through
// the event loop, so that the clock ticks and a stop request is honoured
// however long the user takes to type the password.
class SystemClockSetter {
public:
    using Answered = std::function<void(SetClockResult)>;

    SystemClockSetter() = default;
    SystemClockSetter(const SystemClockSetter&) = delete;
    SystemClockSetter& operator=(const SystemClockSetter&) = delete;

    // "hh:mm:ss": today's date at that time of day, local time.
    void SetTime(const QString& timeText, Answered answered);

    // "yyyy/mm/dd": that date at the present time of day, local time.
    void SetDate(const QString& dateText, Answered answered);

private:
    void SetLocalDateTime(QDate date, QTime time, Answered answered);
    // Answers later, from the event loop, as the service would.
    void AnswerLater(SetClockResult result, Answered answered);

    // Owns the watchers of the requests still unanswered: the answers of a
    // setter that is gone go nowhere.
    QObject pending_;
};
