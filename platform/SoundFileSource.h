#pragma once

#include <QAudioFormat>
#include <QFile>
#include <QIODevice>

#include <memory>

struct sf_private_tag;

// Whether a file is a RIFF WAVE file whose sample data is all there: a
// "fmt " chunk, then a "data" chunk whose declared length the file holds.
// A file cut short (an interrupted copy or download) is refused, rather
// than played up to the cut. Reads only chunk headers, from the start.
bool IsCompleteWave(QIODevice& file);

// A WAVE file decoded on demand into float samples, read by the audio sink
// as it needs them: nothing is decoded ahead of playing, so a long file costs
// no more to start than a short one.
class SoundFileSource final : public QIODevice {
    Q_OBJECT

public:
    // Opens a sound file for playing; nothing when it cannot be played: not a
    // regular file (folders, pipes, devices are never opened for reading),
    // not a complete WAVE file, or an encoding the decoder does not know.
    static std::unique_ptr<SoundFileSource> Open(const QString& path);
    ~SoundFileSource() override;

    // The sample format the decoded data comes in.
    QAudioFormat Format() const { return format_; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    SoundFileSource(std::unique_ptr<QFile> file, sf_private_tag* sound, const QAudioFormat& format,
                    qint64 frames);

    std::unique_ptr<QFile> file_;
    sf_private_tag* sound_;
    QAudioFormat format_;
    qint64 framesLeft_;
};
