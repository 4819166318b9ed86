#include "platform/WaveFile.h"

#include <QIODevice>
#include <QtEndian>

#include <array>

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
