#pragma once

#include <QtGlobal>

// Samples handed to the sound server as they are needed: 32-bit floats of
// full scale ±1, channels interleaved. Read on the sound server's thread.
class SoundSource {
public:
    SoundSource() = default;
    virtual ~SoundSource() = default;
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    // Frames per second.
    virtual int Rate() const = 0;
    virtual int Channels() const = 0;
    // Writes up to `frames` frames into `samples`; returns how many it wrote,
    // fewer at the end of the sound and 0 once it has ended.
    virtual qint64 ReadFrames(float* samples, qint64 frames) = 0;
};
