/*
 * Translates an enhanced metafile held in memory into SVG text and works out its pixel size from
 * the header's frame. The header and frame are checked first, so a bad one throws before the
 * translator runs. Translator calls are serialised by a process-wide lock, and its output is
 * copied into the result.
 */
#include "graphics/TEmfDecoder.h"

#include <emf2svg.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

constexpr int HeaderSize = 88;
constexpr std::uint32_t RecordHeader = 1;
constexpr std::uint32_t Signature = 0x464D4520; // " EMF"
// The translator reads a little past the end of a truncated file.
constexpr int Padding = 64;

std::int32_t ReadLittleEndian32(const QByteArray& data, int offset)
{
    // Built from the highest byte down in an unsigned value, then reinterpreted as signed: four
    // 0xFF bytes give -1, as frame edges may be negative.
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(data[offset + i]);
    return static_cast<std::int32_t>(v);
}

int FrameToPixels(std::int32_t from, std::int32_t to, double dpi)
{
    // The edges are widened before subtracting, so extreme values cannot overflow. 2540 hundredths
    // of a millimetre make an inch: 21000 at 96 dpi gives 793.7, so 794 pixels.
    const double px = std::round((static_cast<double>(to) - static_cast<double>(from)) * dpi / 2540.0);
    if (px < 1.0 || px > 1e6)
        throw std::runtime_error("The enhanced metafile has an invalid frame");
    return static_cast<int>(px);
}

// The translator keeps no documented promise of being reentrant.
std::mutex TranslatorLock;

} // namespace

TMetafileSvg TEmfDecoder::ToSvg(const QByteArray& data, double dpi)
{
    if (data.size() < HeaderSize || static_cast<std::uint32_t>(ReadLittleEndian32(data, 0)) != RecordHeader ||
        static_cast<std::uint32_t>(ReadLittleEndian32(data, 40)) != Signature)
        throw std::runtime_error("Not an enhanced metafile");
    TMetafileSvg result;
    result.Size = QSize(FrameToPixels(ReadLittleEndian32(data, 24), ReadLittleEndian32(data, 32), dpi),
                        FrameToPixels(ReadLittleEndian32(data, 28), ReadLittleEndian32(data, 36), dpi));

    // Appending detaches this copy, so the caller's bytes stay unchanged.
    QByteArray padded = data;
    padded.append(Padding, '\0');
    // With a prefix the translator closes some elements without it; plain names stay well-formed.
    char nameSpace[] = "";
    generatorOptions options{};
    options.nameSpace = nameSpace;
    options.svgDelimiter = true;
    options.emfplus = true;
    char* out = nullptr;
    size_t outLength = 0;
    int ok = 0;
    {
        std::lock_guard lock(TranslatorLock);
        // The length passed leaves out the padding, which is there only to be read past the end.
        ok = emf2svg(padded.data(), static_cast<size_t>(data.size()), &out, &outLength, &options);
    }
    // Takes ownership before the checks below, so the malloc'd buffer is freed when they throw as
    // well.
    const std::unique_ptr<char, decltype(&std::free)> owner(out, &std::free);
    if (!ok || !out || outLength == 0)
        throw std::runtime_error("The enhanced metafile is damaged");
    result.Svg = QByteArray(out, static_cast<qsizetype>(outLength));
    return result;
}
