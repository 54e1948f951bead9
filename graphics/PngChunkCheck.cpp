#include "graphics/PngChunkCheck.h"

#include "utils/TMemorySource.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Length, type and CRC around each chunk's data.
constexpr std::size_t ChunkOverhead = 12;
// Metadata chunks (text, profiles, Exif) are small in real files; image data may be large but is
// split into many chunks and is streamed by the decoder anyway.
constexpr std::uint32_t MaxMetadataChunk = 16u << 20;

std::uint32_t ReadBigEndian32(const unsigned char* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

} // namespace

void CheckPngChunks(const unsigned char* data, std::size_t size)
{
    TMemorySource source({data, size});
    CheckPngChunks(source);
}

void CheckPngChunks(TByteSource& source)
{
    const std::uint64_t size = source.Size();
    unsigned char head[sizeof Signature];
    if (source.ReadAt(0, head, sizeof head) != sizeof head ||
        std::memcmp(head, Signature, sizeof Signature) != 0)
        throw std::runtime_error("Not a PNG image");
    std::uint64_t pos = sizeof Signature;
    for (;;)
    {
        // Length and type.
        unsigned char chunk[8];
        if (size - pos < ChunkOverhead || source.ReadAt(pos, chunk, sizeof chunk) != sizeof chunk)
            throw std::runtime_error("The PNG image is truncated");
        const std::uint32_t length = ReadBigEndian32(chunk);
        const bool imageData = std::memcmp(chunk + 4, "IDAT", 4) == 0;
        if (length > 0x7FFFFFFFu || length > size - pos - ChunkOverhead)
            throw std::runtime_error("The PNG image is truncated or declares a chunk larger than the file");
        if (!imageData && length > MaxMetadataChunk)
            throw std::runtime_error("The PNG image holds an oversized metadata chunk");
        if (std::memcmp(chunk + 4, "IEND", 4) == 0)
            return;
        pos += ChunkOverhead + length;
    }
}
