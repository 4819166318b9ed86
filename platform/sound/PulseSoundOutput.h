#pragma once

#include "platform/sound/SoundOutput.h"

#include <QObject>

#include <cstddef>
#include <memory>

struct pa_context;
struct pa_operation;
struct pa_stream;
struct pa_threaded_mainloop;
class SoundSource;

// Plays through the sound server's client API, which PulseAudio and
// PipeWire both serve. The client library runs its own thread; the event
// thread only hands a sound over and returns, so a slow or stalled server
// never holds up the clock. The connection is made at the first sound; a
// server that was missing or went away is asked again at the next sound.
class PulseSoundOutput final : public SoundOutput {
public:
    explicit PulseSoundOutput(void (*noServerBell)());
    ~PulseSoundOutput() override;

    void PlaySoundFile(const QString& path) override;
    void Beep() override;

private:
    void Play(std::unique_ptr<SoundSource> sound, bool beep);

    // The rest runs with the client library's lock held, on either thread.
    void Connect();
    void StartStream();
    void StopStream();
    void Feed(std::size_t bytes);
    void ServerLost();
    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnWritable(pa_stream* stream, std::size_t bytes, void* self);
    static void OnDrained(pa_stream* stream, int success, void* self);

    void (*noServerBell_)();
    // The bell is rung through it, on the event thread it lives on.
    QObject eventThread_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    // The sound playing or waiting for the connection, and its stream once
    // the server has one for it.
    std::unique_ptr<SoundSource> sound_;
    bool soundIsBeep_ = false;
    pa_stream* stream_ = nullptr;
    // Runs from the sound's last sample handed over until it has been heard.
    pa_operation* drain_ = nullptr;
};
