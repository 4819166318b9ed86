#pragma once

#include <QString>

#include <memory>

// Plays sound files and the beep through the desktop's sound server.
class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts the file and returns at once; stops the sound still playing.
    void Play(const QString& path);
    // A short tone.
    void Beep();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
