#include "model/TickSchedule.h"

#include "model/Settings.h"

#include <QTime>

namespace {

constexpr int SecondsPerDay = 24 * 60 * 60;

// Ticks this far past their phase point (ms) are still on time: a loaded
// event loop may deliver a tick somewhat late without the phase being lost.
constexpr int PhaseTolerance = 50;

int SecondOfDay(const QString& timeText, bool& ok)
{
    const QTime time = QTime::fromString(timeText, QStringLiteral("HH:mm:ss"));
    ok = time.isValid();
    return ok ? time.msecsSinceStartOfDay() / 1000 : 0;
}

} // namespace

int TickPhaseDelay(int msIntoSecond, int intervalMs)
{
    const int phase = msIntoSecond % intervalMs;
    return (TickPhaseOffset - phase + intervalMs) % intervalMs;
}

bool TickPhaseDrifted(int msIntoSecond, int intervalMs)
{
    const int phase = msIntoSecond % intervalMs;
    return phase < TickPhaseOffset / 2 || phase > TickPhaseOffset + PhaseTolerance;
}

QStringList SkippedSeconds(const QString& previous, const QString& current)
{
    if (previous == current)
        return {};
    bool previousOk = false;
    bool currentOk = false;
    const int from = SecondOfDay(previous, previousOk);
    const int to = SecondOfDay(current, currentOk);
    if (!previousOk || !currentOk)
        return {};
    const int elapsed = (to - from + SecondsPerDay) % SecondsPerDay;
    const int skipped = elapsed - 1;
    if (skipped < 1 || skipped > MaxReplayedSeconds)
        return {};
    QStringList texts;
    for (int second = from + 1; second < from + elapsed; ++second)
        texts << QTime::fromMSecsSinceStartOfDay((second % SecondsPerDay) * 1000).toString(QStringLiteral("HH:mm:ss"));
    return texts;
}

int TimerIntervalFor(qint16 formatCode)
{
    return (formatCode & FormatCode::Seconds) ? 100 : 1000;
}
