#include "platform/TimedateErrors.h"

#include <QStringList>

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
