#include "platform/sound/SoundFileSource.h"

#include <QFile>
#include <QtEndian>

#include <sndfile.h>

#include <algorithm>
#include <array>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 ChunkHeaderBytes = 8; // four-letter id, 32-bit little-endian length
// A WAVE file names its format and data within a handful of chunks; a file
// that has not done so after this many is not one we play.
constexpr int MaxChunksBeforeData = 64;

struct ChunkHeader {
    QByteArray id;
    quint32 length = 0;
};

bool ReadChunkHeader(QIODevice& file, ChunkHeader& header)
{
    std::array<char, ChunkHeaderBytes> bytes{};
    if (file.read(bytes.data(), ChunkHeaderBytes) != ChunkHeaderBytes)
        return false;
    header.id = QByteArray(bytes.data(), 4);
    header.length = qFromLittleEndian<quint32>(bytes.data() + 4);
    return true;
}

// The channel counts the sound server is given a standard speaker layout for.
constexpr int MaxChannels = 8;

// Opens a path for reading only when it names a regular file. The open does
// not wait (a FIFO would wait for a writer) and the check is made on the
// opened descriptor, so a path swapped for a pipe in between changes nothing.
int OpenRegularFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the file open at `fd` is a complete WAVE file; leaves the
// descriptor open and at the start of the file.
bool IsCompleteWaveAt(int fd)
{
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return false;
    const bool complete = IsCompleteWave(file);
    file.close();
    return complete && ::lseek(fd, 0, SEEK_SET) == 0;
}

} // namespace

bool IsCompleteWave(QIODevice& file)
{
    if (!file.seek(0))
        return false;
    ChunkHeader riff;
    if (!ReadChunkHeader(file, riff) || riff.id != "RIFF" || file.read(4) != "WAVE")
        return false;

    bool haveFormat = false;
    for (int chunk = 0; chunk < MaxChunksBeforeData; ++chunk) {
        ChunkHeader header;
        if (!ReadChunkHeader(file, header))
            return false;
        const qint64 dataStart = file.pos();
        const qint64 remaining = file.size() - dataStart;
        if (header.id == "data")
            return haveFormat && header.length > 0 && header.length <= remaining;
        if (header.id == "fmt ")
            haveFormat = true;
        // Chunks are padded to an even length.
        const qint64 next = dataStart + header.length + (header.length & 1);
        if (header.length > remaining || !file.seek(next))
            return false;
    }
    return false;
}

std::unique_ptr<SoundFileSource> SoundFileSource::Open(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return nullptr;
    if (!IsCompleteWaveAt(fd)) {
        ::close(fd);
        return nullptr;
    }
    SF_INFO info{};
    SNDFILE* sound = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    if (!sound) {
        ::close(fd);
        return nullptr;
    }
    if (info.channels < 1 || info.channels > MaxChannels || info.samplerate <= 0 || info.frames <= 0) {
        sf_close(sound);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<SoundFileSource>(
        new SoundFileSource(fd, sound, info.samplerate, info.channels, info.frames));
}

SoundFileSource::SoundFileSource(int fd, SNDFILE* sound, int rate, int channels, qint64 frames)
    : fd_(fd), sound_(sound), rate_(rate), channels_(channels), framesLeft_(frames)
{
}

SoundFileSource::~SoundFileSource()
{
    sf_close(sound_);
    ::close(fd_);
}

qint64 SoundFileSource::ReadFrames(float* samples, qint64 frames)
{
    frames = std::min(frames, framesLeft_);
    if (frames <= 0)
        return 0;
    const sf_count_t decoded = sf_readf_float(sound_, samples, frames);
    // Data that stops decoding ends the sound where it stopped.
    framesLeft_ = decoded < frames ? 0 : framesLeft_ - decoded;
    return std::max<sf_count_t>(decoded, 0);
}
