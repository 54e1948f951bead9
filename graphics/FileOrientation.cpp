#include "graphics/FileOrientation.h"

#include "graphics/ExifOrientation.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The metadata before a PNG's image data is read at most this far.
constexpr std::uint64_t MaxPngMetadata = 64 << 20;

// Where a PNG's image data starts: after its last metadata chunk and the first image chunk's
// length and type.
std::uint64_t PngMetadataEnd(TByteSource& file)
{
    std::uint64_t at = sizeof PngSignature;
    std::uint8_t chunk[8];
    while (at < MaxPngMetadata && file.ReadAt(at, chunk, sizeof chunk) == sizeof chunk)
    {
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0 || std::memcmp(chunk + 4, "IEND", 4) == 0)
            return at + 12;
        const std::uint64_t length = (std::uint64_t{chunk[0]} << 24) | (std::uint64_t{chunk[1]} << 16) |
                                     (std::uint64_t{chunk[2]} << 8) | chunk[3];
        at += 12 + length;
    }
    return std::min(at, MaxPngMetadata);
}

} // namespace

int FileOrientation(TByteSource& file)
{
    std::uint8_t signature[sizeof PngSignature] = {};
    const bool png = file.ReadAt(0, signature, sizeof signature) == sizeof signature &&
                     std::memcmp(signature, PngSignature, sizeof PngSignature) == 0;
    std::vector<std::uint8_t> prefix(static_cast<std::size_t>(
        std::min<std::uint64_t>(file.Size(), png ? PngMetadataEnd(file) : 256 << 10)));
    prefix.resize(file.ReadAt(0, prefix.data(), prefix.size()));
    return ExifOrientation(prefix);
}
