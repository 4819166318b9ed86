/*
 * Works out which seconds a tick has to check and when the next tick is due. The look-ahead runs
 * the real TickChecks against outputs that only note a call, so the plan and the tick follow the
 * same rules.
 */
#include "model/TickSchedule.h"

#include "model/ClockFace.h"
#include "model/TextForms.h"
#include "model/TickChecks.h"

#include <algorithm>
#include <limits>

namespace {

// Stands in for the sound, the beep and the message window while the plan of
// the next tick asks whether a second's checks would do anything.
class ActionSpotter final : public TickOutputs {
public:
    bool acted = false;

    void PlaySoundFile(const QString&) override { acted = true; }
    void Beep() override { acted = true; }
    void ShowMessage(const QString&, bool) override { acted = true; }
};

} // namespace

qint64 FirstSecondToCheck(qint64 previous, qint64 current)
{
    if (current == previous)
        return current + 1;
    // From 100 to 103 two seconds were skipped, so checking starts at 101. From 100 to 107 six
    // were skipped, so only 107 is checked. A clock set back makes this negative and also gives
    // current.
    const qint64 skipped = current - previous - 1;
    return skipped >= 1 && skipped <= MaxReplayedSeconds ? previous + 1 : current;
}

int TimerIntervalFor(qint16 formatCode)
{
    return formatCode & FormatCode::Seconds ? MsPerSecond : 60 * MsPerSecond;
}

qint64 NextTickSecond(qint64 checkedThrough, const QDateTime& now, const Settings& settings)
{
    const qint64 latest = checkedThrough + TimerIntervalFor(settings.FormatCode) / MsPerSecond;
    // With seconds shown there is no second between to look at.
    if (latest == checkedThrough + 1)
        return latest;
    // One offset serves every second of the scan, which covers less than a minute.
    const int offset = now.offsetFromUtc();
    const auto localAt = [offset](qint64 second) {
        return QDateTime::fromSecsSinceEpoch(second, Qt::OffsetFromUTC, offset);
    };
    const qint64 shown = ShownTimeUnit(settings.FormatCode, localAt(checkedThrough));
    for (qint64 second = checkedThrough + 1; second < latest; ++second) {
        const QDateTime moment = localAt(second);
        if (ShownTimeUnit(settings.FormatCode, moment) != shown)
            return second;
        ActionSpotter spotter;
        TickChecks(TimeText(moment), settings, QString(), spotter);
        if (spotter.acted)
            return second;
    }
    return latest;
}

int MsUntilTick(qint64 second, const QDateTime& now)
{
    // With second 100 and now at 99400 ms, this is 100010 - 99400 = 610.
    const qint64 ms = second * MsPerSecond + TickPhaseOffset - now.toMSecsSinceEpoch();
    return int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max()));
}
