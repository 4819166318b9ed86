#pragma once

#include <QString>

// The sound server's side of the sound player. It lives in a module of its
// own that the program loads at its first sound, so that the sound client
// libraries cost nothing to a clock that never rings.
class SoundOutput {
public:
    SoundOutput() = default;
    virtual ~SoundOutput() = default;
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Starts the file and returns at once, without waiting for the sound
    // server; stops the sound still playing. A file that cannot be played
    // plays nothing and is not reported.
    virtual void PlaySoundFile(const QString& path) = 0;
    // Starts the beep tone likewise.
    virtual void Beep() = 0;
};

// The module's one entry point. `noServerBell` rings the display's bell; the
// output calls it on the event thread when a beep found no sound server.
extern "C" SoundOutput* CreateSoundOutput(void (*noServerBell)());
using CreateSoundOutputFunction = decltype(&CreateSoundOutput);
inline constexpr char CreateSoundOutputSymbol[] = "CreateSoundOutput";
