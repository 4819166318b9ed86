#include "platform/sound/PulseSoundOutput.h"

#include "platform/sound/BeepTone.h"
#include "platform/sound/SoundFileSource.h"

#include <QMetaObject>

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace {

const char* const ApplicationName = "Chronel";

// From a sample handed over to the server until it is heard. A new sound is
// mixed in at once where the server can rewind its output (PulseAudio), so
// this does not delay the start there; elsewhere (PipeWire) it bounds it.
// Less than this, and a busy machine now and then starves the sound for a
// moment while the client library's thread waits to be scheduled.
constexpr pa_usec_t TargetLatencyUs = 100'000;

// The layout of the channels of a WAVE file without a channel mask.
bool ChannelMapFor(int channels, pa_channel_map& map)
{
    return pa_channel_map_init_extend(&map, static_cast<unsigned>(channels), PA_CHANNEL_MAP_WAVEEX) != nullptr;
}

PulseSoundOutput& Self(void* self)
{
    return *static_cast<PulseSoundOutput*>(self);
}

} // namespace

PulseSoundOutput::PulseSoundOutput(void (*noServerBell)()) : noServerBell_(noServerBell)
{
    loop_ = pa_threaded_mainloop_new();
    if (!loop_)
        return;
    pa_threaded_mainloop_set_name(loop_, "chronel-sound");
    if (pa_threaded_mainloop_start(loop_) < 0) {
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
    }
}

PulseSoundOutput::~PulseSoundOutput()
{
    if (!loop_)
        return;
    pa_threaded_mainloop_lock(loop_);
    StopStream();
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

void PulseSoundOutput::PlaySoundFile(const QString& path)
{
    Play(SoundFileSource::Open(path), false);
}

void PulseSoundOutput::Beep()
{
    Play(std::make_unique<BeepTone>(), true);
}

// A sound that cannot be played still stops the one playing, as any new
// sound does.
void PulseSoundOutput::Play(std::unique_ptr<SoundSource> sound, bool beep)
{
    if (!loop_) {
        if (beep)
            noServerBell_();
        return;
    }
    pa_threaded_mainloop_lock(loop_);
    StopStream();
    sound_ = std::move(sound);
    soundIsBeep_ = beep;
    if (sound_) {
        // A context that failed stays failed: a server that went away, or was
        // not there at the last sound, is looked for again now.
        if (!context_ || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)))
            Connect();
        else if (pa_context_get_state(context_) == PA_CONTEXT_READY)
            StartStream();
        // Otherwise the connection is still being made; the sound starts
        // when it is ready.
    }
    pa_threaded_mainloop_unlock(loop_);
}

void PulseSoundOutput::Connect()
{
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, ApplicationName);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "chronel");
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), ApplicationName, properties);
    pa_proplist_free(properties);
    if (!context_) {
        ServerLost();
        return;
    }
    pa_context_set_state_callback(context_, OnContextState, this);
    // No server is started on our behalf: that is the session's business,
    // and starting one would make the event thread wait for it.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        ServerLost();
}

void PulseSoundOutput::StartStream()
{
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(sound_->Rate()),
                              static_cast<uint8_t>(sound_->Channels())};
    pa_channel_map map;
    if (!pa_sample_spec_valid(&spec) || !ChannelMapFor(sound_->Channels(), map)) {
        StopStream();
        return;
    }
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
    stream_ = pa_stream_new_with_proplist(context_, ApplicationName, &spec, &map, properties);
    pa_proplist_free(properties);
    if (!stream_) {
        StopStream();
        return;
    }
    pa_stream_set_state_callback(stream_, OnStreamState, this);
    pa_stream_set_write_callback(stream_, OnWritable, this);
    pa_buffer_attr buffer;
    buffer.maxlength = static_cast<uint32_t>(-1);
    buffer.tlength = static_cast<uint32_t>(pa_usec_to_bytes(TargetLatencyUs, &spec));
    buffer.prebuf = static_cast<uint32_t>(-1);
    buffer.minreq = static_cast<uint32_t>(-1);
    buffer.fragsize = static_cast<uint32_t>(-1);
    if (pa_stream_connect_playback(stream_, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
        StopStream();
}

void PulseSoundOutput::StopStream()
{
    if (drain_) {
        pa_operation_cancel(drain_);
        pa_operation_unref(drain_);
        drain_ = nullptr;
    }
    if (stream_) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)))
            pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    sound_.reset();
}

// Decodes straight into the server's buffer as much as it asks for. After
// the last sample the stream is drained, so that the end is heard too, and
// then let go.
void PulseSoundOutput::Feed(std::size_t bytes)
{
    if (!stream_ || !sound_ || drain_)
        return;
    const std::size_t frameBytes = pa_frame_size(pa_stream_get_sample_spec(stream_));
    while (bytes >= frameBytes) {
        void* buffer = nullptr;
        std::size_t size = bytes;
        if (pa_stream_begin_write(stream_, &buffer, &size) < 0 || !buffer)
            return;
        const qint64 frames = static_cast<qint64>(std::min(size, bytes) / frameBytes);
        if (frames == 0) {
            pa_stream_cancel_write(stream_);
            return;
        }
        const qint64 made = std::max<qint64>(sound_->ReadFrames(static_cast<float*>(buffer), frames), 0);
        if (made > 0)
            pa_stream_write(stream_, buffer, static_cast<std::size_t>(made) * frameBytes, nullptr, 0,
                            PA_SEEK_RELATIVE);
        else
            pa_stream_cancel_write(stream_);
        if (made < frames) {
            drain_ = pa_stream_drain(stream_, OnDrained, this);
            return;
        }
        bytes -= static_cast<std::size_t>(made) * frameBytes;
    }
}

// No server, or it went away: the sound is dropped, and a beep that could
// not be heard becomes the display's bell.
void PulseSoundOutput::ServerLost()
{
    const bool beepLost = sound_ && soundIsBeep_;
    StopStream();
    if (beepLost)
        QMetaObject::invokeMethod(&eventThread_, noServerBell_, Qt::QueuedConnection);
}

void PulseSoundOutput::OnContextState(pa_context* context, void* self)
{
    PulseSoundOutput& output = Self(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        if (output.sound_ && !output.stream_)
            output.StartStream();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        output.ServerLost();
        break;
    default:
        break;
    }
}

void PulseSoundOutput::OnStreamState(pa_stream* stream, void* self)
{
    PulseSoundOutput& output = Self(self);
    if (stream == output.stream_ && pa_stream_get_state(stream) == PA_STREAM_FAILED)
        output.StopStream();
}

void PulseSoundOutput::OnWritable(pa_stream* stream, std::size_t bytes, void* self)
{
    PulseSoundOutput& output = Self(self);
    if (stream == output.stream_)
        output.Feed(bytes);
}

void PulseSoundOutput::OnDrained(pa_stream* stream, int success, void* self)
{
    PulseSoundOutput& output = Self(self);
    if (success && stream == output.stream_)
        output.StopStream();
}
