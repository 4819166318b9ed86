/*
 * Keeps a second from sounding twice when the wall clock is set back over it. Regular checks and
 * late alarms share one memory of sounded seconds: both consult it before ringing and add to it
 * afterwards.
 */
#include "model/SoundedSeconds.h"

#include "model/TickChecks.h"

#include <algorithm>

namespace {

// A wall clock set back further than this is a new day for the alarms.
constexpr qint64 RememberedSeconds = 24 * 60 * 60;

// Passes the checks' sounds and messages on, noting that there were some.
class NotedOutputs final : public TickOutputs {
public:
    explicit NotedOutputs(TickOutputs& outputs)
        : outputs_(outputs)
    {
    }

    // Stays false for a silent second, which is then not remembered and may be checked again.
    bool sounded = false;

    void PlaySoundFile(const QString& path) override
    {
        sounded = true;
        outputs_.PlaySoundFile(path);
    }
    void Beep() override
    {
        sounded = true;
        outputs_.Beep();
    }
    void ShowMessage(const QString& text, bool modal) override
    {
        sounded = true;
        outputs_.ShowMessage(text, modal);
    }

private:
    TickOutputs& outputs_;
};

} // namespace

void SoundedSeconds::Check(qint64 second, const QString& timeText, const Settings& settings,
                           const QString& signalWavePath, TickOutputs& outputs)
{
    if (sounded_.contains(second))
        return;
    NotedOutputs noted(outputs);
    TickChecks(timeText, settings, signalWavePath, noted);
    if (noted.sounded)
        Remember(second);
}

void SoundedSeconds::RingLate(const LateRing& late, const Settings& settings, TickOutputs& outputs)
{
    if (late.alarm < 0 || sounded_.contains(late.second))
        return;
    RingAlarm(late.alarm, settings, outputs);
    // The second the alarm was due is remembered, not the later one at which it rings.
    Remember(late.second);
}

void SoundedSeconds::Remember(qint64 second)
{
    sounded_ << second;
    // The list is never empty here, so the maximum exists. With 200000 as the latest, entries
    // below 113600 are dropped, even one just added.
    const qint64 latest = *std::ranges::max_element(sounded_);
    sounded_.removeIf([latest](qint64 kept) { return kept < latest - RememberedSeconds; });
}
