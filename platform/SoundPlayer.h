#pragma once

#include <QString>

#include <memory>

// Plays sound files and the beep through the desktop's sound server
// (PulseAudio or PipeWire). Nothing is set up until the first sound, so the
// program starts without waiting for the sound server; without one, sounds
// do nothing.
class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts the file and returns at once; stops the sound still playing. A
    // file that cannot be played plays nothing and is not reported.
    void PlaySoundFile(const QString& path);
    // A short tone through the same output; the display's bell only when
    // there is no audio output at all.
    void Beep();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
