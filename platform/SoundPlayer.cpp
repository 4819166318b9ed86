#include "platform/SoundPlayer.h"

#include "platform/SoundFileSource.h"

#include <QApplication>
#include <QAudioSink>
#include <QAudioDevice>
#include <QBuffer>
#include <QMediaDevices>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <numbers>

namespace {

// The beep: a short sine tone, faded in and out so that it does not click.
constexpr int BeepRate = 48000;   // Hz
constexpr double BeepPitch = 880; // Hz
constexpr double BeepSeconds = 0.15;
constexpr double BeepFadeSeconds = 0.005;
constexpr double BeepLevel = 0.5; // of full scale

// Time left for the sound server to play out what it holds, beyond the sink's
// buffer, before a finished sound is released.
constexpr std::chrono::milliseconds PlayOutMargin{250};

QAudioFormat BeepFormat()
{
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Int16);
    format.setSampleRate(BeepRate);
    format.setChannelCount(1);
    return format;
}

QByteArray BeepSamples()
{
    const int frames = static_cast<int>(BeepRate * BeepSeconds);
    const int fadeFrames = static_cast<int>(BeepRate * BeepFadeSeconds);
    QByteArray bytes(frames * static_cast<int>(sizeof(qint16)), Qt::Uninitialized);
    auto* samples = reinterpret_cast<qint16*>(bytes.data());
    for (int i = 0; i < frames; ++i) {
        const double fade = std::min({1.0, double(i) / fadeFrames, double(frames - 1 - i) / fadeFrames});
        const double wave = std::sin(2 * std::numbers::pi * BeepPitch * i / BeepRate);
        samples[i] = static_cast<qint16>(std::lround(wave * fade * BeepLevel * 32767));
    }
    return bytes;
}

} // namespace

// Stops a sink before it goes, and lets it go from the event loop: a sink
// destroyed while playing would still run the feed it had queued, on a stream
// it has already closed; and its destruction runs pending events, which must
// not happen in the middle of starting the next sound.
struct StopAndDeleteLater {
    void operator()(QAudioSink* sink) const
    {
        sink->stop();
        sink->deleteLater();
    }
};

struct SoundPlayer::Impl {
    QByteArray beep;
    // The sound playing; what feeds it is the sink's child and goes with it.
    std::unique_ptr<QAudioSink, StopAndDeleteLater> sink;

    void Stop() { sink.reset(); }

    // Starts a sound; false when there is no output or it refused the sound.
    bool Start(std::unique_ptr<QIODevice> data, const QAudioFormat& format)
    {
        Stop();
        // Without an output (no sound server) there is nothing to start.
        const QAudioDevice output = QMediaDevices::defaultAudioOutput();
        if (output.isNull())
            return false;
        sink.reset(new QAudioSink(output, format));
        QAudioSink* playing = sink.get();
        QIODevice* source = data.release();
        source->setParent(playing);
        // The sink goes idle when the source is used up (or falls behind for
        // a moment). Once it is used up, the sink still holds up to a buffer
        // of sound to play out; after that the sound is released and the file
        // closed, unless another sound has taken its place meanwhile.
        QObject::connect(playing, &QAudioSink::stateChanged, playing, [this, playing, source](QAudio::State state) {
            if (state != QAudio::IdleState || source->bytesAvailable() > 0)
                return;
            const auto buffered = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::microseconds(playing->format().durationForBytes(playing->bufferSize())));
            QTimer::singleShot(buffered + PlayOutMargin, playing, [this, playing] {
                if (sink.get() == playing)
                    Stop();
            });
        });
        playing->start(source);
        if (playing->error() == QAudio::NoError && playing->state() != QAudio::StoppedState)
            return true;
        Stop();
        return false;
    }
};

SoundPlayer::SoundPlayer() : impl_(std::make_unique<Impl>()) {}
SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::Play(const QString& path)
{
    impl_->Stop();
    std::unique_ptr<SoundFileSource> file = SoundFileSource::Open(path);
    if (!file)
        return;
    const QAudioFormat format = file->Format();
    impl_->Start(std::move(file), format);
}

void SoundPlayer::Beep()
{
    if (impl_->beep.isEmpty())
        impl_->beep = BeepSamples();
    auto tone = std::make_unique<QBuffer>();
    tone->setData(impl_->beep);
    tone->open(QIODevice::ReadOnly);
    if (!impl_->Start(std::move(tone), BeepFormat()))
        QApplication::beep();
}
