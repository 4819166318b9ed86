#pragma once

#include <QString>

#include <memory>

class SoundOutput;

// Plays sound files and the beep through the desktop's sound server
// (PulseAudio or PipeWire). The sound module and its client libraries are
// loaded at the first sound, so a clock that never rings neither loads them
// nor waits for the sound server; without them, or without a server, sounds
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
    // A short tone through the same output; the display's bell when there is
    // no sound server to play it.
    void Beep();

private:
    SoundOutput* Output();

    bool loaded_ = false;
    std::unique_ptr<SoundOutput> output_;
};
