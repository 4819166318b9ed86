#include "platform/SoundFileSource.h"

#include <QtEndian>

#include <sndfile.h>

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

// The channel counts a sink can be given a standard speaker layout for.
constexpr int MaxChannels = 8;

// libsndfile reads the file through the QFile we opened and checked.
QFile& FileOf(void* userData)
{
    return *static_cast<QFile*>(userData);
}

sf_count_t FileLength(void* userData)
{
    return FileOf(userData).size();
}

sf_count_t FileSeek(sf_count_t offset, int whence, void* userData)
{
    QFile& file = FileOf(userData);
    qint64 target = offset;
    if (whence == SEEK_CUR)
        target += file.pos();
    else if (whence == SEEK_END)
        target += file.size();
    if (target < 0 || !file.seek(target))
        return -1;
    return target;
}

sf_count_t FileRead(void* buffer, sf_count_t count, void* userData)
{
    const qint64 read = FileOf(userData).read(static_cast<char*>(buffer), count);
    return read < 0 ? 0 : read;
}

sf_count_t FileWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t FileTell(void* userData)
{
    return FileOf(userData).pos();
}

// Opens a path for reading only when it names a regular file. The open does
// not wait (a FIFO would wait for a writer) and the check is made on the
// opened descriptor, so a path swapped for a pipe in between changes nothing.
std::unique_ptr<QFile> OpenRegularFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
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
    std::unique_ptr<QFile> file = OpenRegularFile(path);
    if (!file || !IsCompleteWave(*file) || !file->seek(0))
        return nullptr;

    SF_VIRTUAL_IO io{FileLength, FileSeek, FileRead, FileWrite, FileTell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, file.get());
    if (!sound)
        return nullptr;
    if (info.channels < 1 || info.channels > MaxChannels || info.samplerate <= 0 || info.frames <= 0) {
        sf_close(sound);
        return nullptr;
    }
    QAudioFormat format;
    // Every encoding decodes to floats of full scale ±1, as they stand in
    // floating-point files (which a 16-bit reading would have to rescale).
    format.setSampleFormat(QAudioFormat::Float);
    format.setSampleRate(info.samplerate);
    format.setChannelCount(info.channels);
    std::unique_ptr<SoundFileSource> source(new SoundFileSource(std::move(file), sound, format, info.frames));
    source->open(QIODevice::ReadOnly);
    return source;
}

SoundFileSource::SoundFileSource(std::unique_ptr<QFile> file, SNDFILE* sound, const QAudioFormat& format,
                                 qint64 frames)
    : file_(std::move(file)), sound_(sound), format_(format), framesLeft_(frames)
{
}

SoundFileSource::~SoundFileSource()
{
    sf_close(sound_);
}

qint64 SoundFileSource::bytesAvailable() const
{
    return framesLeft_ * format_.bytesPerFrame() + QIODevice::bytesAvailable();
}

qint64 SoundFileSource::readData(char* data, qint64 maxSize)
{
    const qint64 frames = std::min<qint64>(maxSize / format_.bytesPerFrame(), framesLeft_);
    if (frames <= 0)
        return 0;
    const sf_count_t decoded = sf_readf_float(sound_, reinterpret_cast<float*>(data), frames);
    // Data that stops decoding ends the sound where it stopped.
    framesLeft_ = decoded < frames ? 0 : framesLeft_ - decoded;
    return decoded * format_.bytesPerFrame();
}

qint64 SoundFileSource::writeData(const char*, qint64)
{
    return -1;
}
