#include "model/LateAlarm.h"

#include "model/Rounding.h"
#include "model/TextForms.h"
#include "model/TickChecks.h"
#include "model/TickSchedule.h"

#include <QDateTime>

#include <algorithm>

LateRing LateAlarm(const Settings& settings, qint64 previous, qint64 current)
{
    if (current - previous - 1 <= MaxReplayedSeconds)
        return {};
    // Alarms ring only at seconds "00", which lie a minute apart also across
    // a change of the local time's offset.
    for (qint64 second = std::max(previous + 1, current - LateAlarmWindowSeconds); second < current; ++second) {
        const QString timeText = TimeText(QDateTime::fromSecsSinceEpoch(second));
        if (!timeText.endsWith(u"00"))
            continue;
        const int alarm = AlarmRingingAt(timeText, settings);
        if (alarm >= 0)
            return {alarm, second};
        second += SecondsPerMinute - 1;
    }
    return {};
}
