#pragma once

#include "platform/sound/SoundSource.h"

#include <QIODevice>
#include <QString>

#include <memory>

struct sf_private_tag;

// Whether a file is a RIFF WAVE file whose sample data is all there: a
// "fmt " chunk, then a "data" chunk whose declared length the file holds.
// A file cut short (an interrupted copy or download) is refused, rather
// than played up to the cut. Reads only chunk headers, from the start.
bool IsCompleteWave(QIODevice& file);

// A WAVE file decoded on demand: nothing is decoded ahead of playing, so a
// long file costs no more to start than a short one. Every encoding decodes
// to floats of full scale ±1, as they stand in floating-point files.
class SoundFileSource final : public SoundSource {
public:
    // Opens a sound file for playing; nothing when it cannot be played: not a
    // regular file (folders, pipes, devices are never opened for reading),
    // not a complete WAVE file, or an encoding the decoder does not know.
    static std::unique_ptr<SoundFileSource> Open(const QString& path);
    ~SoundFileSource() override;

    int Rate() const override { return rate_; }
    int Channels() const override { return channels_; }
    qint64 ReadFrames(float* samples, qint64 frames) override;

private:
    SoundFileSource(int fd, sf_private_tag* sound, int rate, int channels, qint64 frames);

    int fd_;
    sf_private_tag* sound_;
    int rate_;
    int channels_;
    qint64 framesLeft_;
};
