#pragma once

#include "platform/sound/SoundSource.h"

// The beep: a short sine tone, faded in and out so that it does not click.
class BeepTone final : public SoundSource {
public:
    static constexpr int ToneRate = 48000;   // Hz
    static constexpr double Pitch = 880;     // Hz
    static constexpr double Seconds = 0.15;
    static constexpr double FadeSeconds = 0.005;
    static constexpr double Level = 0.5;     // of full scale

    int Rate() const override { return ToneRate; }
    int Channels() const override { return 1; }
    qint64 ReadFrames(float* samples, qint64 frames) override;

private:
    qint64 next_ = 0; // the next frame to make
};
