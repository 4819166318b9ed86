#include "model/TickSchedule.h"

namespace {

// Ticks this far past their phase point (ms) are still on time: a loaded
// event loop may deliver a tick somewhat late without the phase being lost.
constexpr int PhaseTolerance = 50;

constexpr int TickMs = 1000;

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

QList<qint64> SecondsToCheck(qint64 previous, qint64 current)
{
    if (current == previous)
        return {};
    const qint64 skipped = current - previous - 1;
    QList<qint64> seconds;
    if (skipped >= 1 && skipped <= MaxReplayedSeconds) {
        for (qint64 second = previous + 1; second < current; ++second)
            seconds << second;
    }
    seconds << current;
    return seconds;
}

int TimerIntervalFor(qint16)
{
    return TickMs;
}
