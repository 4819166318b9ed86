#include "platform/SoundPlayer.h"

#include "platform/SoundFileSource.h"

#include <QApplication>
#include <QPointer>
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

// What the sound server holds ahead of the sound being heard: enough to
// ride out a busy moment of the event loop, which feeds it.
constexpr qint64 BufferUs = 250'000;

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

struct SoundPlayer::Impl {
    Impl()
    {
        playOut.setSingleShot(true);
        QObject::connect(&playOut, &QTimer::timeout, &receiver, [this] { Stop(); });
    }
    ~Impl() { Stop(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // A sink for one output and sample format. Sinks are kept, stopped, for
    // the life of the program and used again: the sound server may still
    // call back a sink that has played to its end, and a sink destroyed
    // while playing runs feed calls it had queued on a stream already closed.
    struct Output {
        QAudioDevice device;
        QAudioFormat format;
        QPointer<QAudioSink> sink;
    };

    QByteArray beep;
    // The context of every connection: nothing arrives once the player is gone.
    QObject receiver;
    // Runs from the last samples handed to the sink until they have been heard.
    QTimer playOut;
    QList<Output> outputs;
    // The sound playing and what feeds it.
    QPointer<QAudioSink> playing;
    std::unique_ptr<QIODevice> source;

    void Stop()
    {
        playOut.stop();
        if (playing)
            playing->stop();
        playing = nullptr;
        source.reset();
    }

    QAudioSink* SinkFor(const QAudioDevice& device, const QAudioFormat& format)
    {
        for (const Output& output : std::as_const(outputs)) {
            if (output.sink && output.device == device && output.format == format)
                return output.sink;
        }
        // The application owns the sinks, so that none is destroyed before
        // the event loop has ended.
        auto* sink = new QAudioSink(device, format, QCoreApplication::instance());
        // The sink goes idle when the source is used up (or falls behind for
        // a moment). Once it is used up, the sink still holds up to a buffer
        // of sound to play out; after that the sound is released and the file
        // closed. The signal may come from the sound server's thread, and
        // late, after the sink has been given another sound.
        QObject::connect(sink, &QAudioSink::stateChanged, &receiver, [this, sink](QAudio::State state) {
            if (playing != sink || state != QAudio::IdleState || source->bytesAvailable() > 0)
                return;
            const auto buffered = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::microseconds(sink->format().durationForBytes(sink->bufferSize())));
            playOut.start(buffered + PlayOutMargin);
        });
        outputs.append({device, format, sink});
        return sink;
    }

    // Starts a sound; false when there is no output or it refused the sound.
    bool Start(std::unique_ptr<QIODevice> data, const QAudioFormat& format)
    {
        Stop();
        // Without an output (no sound server) there is nothing to start.
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return false;
        QAudioSink* sink = SinkFor(device, format);
        source = std::move(data);
        playing = sink;
        // Asked for on every start: a sink used again would otherwise ask
        // for the size the server granted last time, smaller each time.
        sink->setBufferSize(format.bytesForDuration(BufferUs));
        sink->start(source.get());
        if (sink->error() == QAudio::NoError && sink->state() != QAudio::StoppedState)
            return true;
        Stop();
        return false;
    }
};

SoundPlayer::SoundPlayer() : impl_(std::make_unique<Impl>()) {}
SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::PlaySoundFile(const QString& path)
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
