/*
 * Computes the tone from a frame counter kept between reads, so each object sounds once.
 */
#include "platform/sound/BeepTone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr qint64 ToneFrames = static_cast<qint64>(BeepTone::ToneRate * BeepTone::Seconds);
constexpr double FadeFrames = BeepTone::ToneRate * BeepTone::FadeSeconds;

} // namespace

qint64 BeepTone::ReadFrames(float* samples, qint64 frames)
{
    // A count below `frames` marks the tone's end.
    const qint64 count = std::clamp<qint64>(ToneFrames - next_, 0, frames);
    for (qint64 i = 0; i < count; ++i, ++next_) {
        // Silent at frames 0 and 7199, half at 120, full from 240 to 6959.
        const double fade = std::min({1.0, next_ / FadeFrames, (ToneFrames - 1 - next_) / FadeFrames});
        const double wave = std::sin(2 * std::numbers::pi * Pitch * next_ / ToneRate);
        samples[i] = static_cast<float>(wave * fade * Level);
    }
    return count;
}
