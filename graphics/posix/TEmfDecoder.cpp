#include "graphics/posix/TEmfDecoder.h"

#include "graphics/MetafileHeader.h"

#include <emf2svg.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

// The translator reads a little past the end of a truncated file.
constexpr int Padding = 64;

std::int32_t ReadLittleEndian32(const QByteArray& data, int offset)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(data[offset + i]);
    return static_cast<std::int32_t>(v);
}

void WriteLittleEndian32(QByteArray& data, int offset, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        data[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

constexpr std::uint32_t RecordEof = 14;
constexpr std::uint32_t RecordExtTextOutA = 83;
constexpr std::uint32_t RecordExtTextOutW = 84;
// Offsets inside a text record: its character count and its options.
constexpr int TextCharCount = 44;
constexpr int TextOptions = 52;
constexpr std::uint32_t GlyphIndexOption = 0x10;

// Text given as glyph indices names glyphs of the font the file was made with, which we do not
// have, so it cannot be turned back into characters. The translator also overruns its glyph
// table while trying (with some installed fonts it corrupts the heap), so such runs are emptied.
void DropGlyphIndexText(QByteArray& data, int size)
{
    int pos = 0;
    while (size - pos >= 8)
    {
        const auto type = static_cast<std::uint32_t>(ReadLittleEndian32(data, pos));
        const auto length = static_cast<std::uint32_t>(ReadLittleEndian32(data, pos + 4));
        if (length < 8 || length > static_cast<std::uint32_t>(size - pos) || type == RecordEof)
            return;
        if ((type == RecordExtTextOutA || type == RecordExtTextOutW) && length >= TextOptions + 4)
        {
            const auto options = static_cast<std::uint32_t>(ReadLittleEndian32(data, pos + TextOptions));
            if (options & GlyphIndexOption)
            {
                WriteLittleEndian32(data, pos + TextOptions, options & ~GlyphIndexOption);
                WriteLittleEndian32(data, pos + TextCharCount, 0);
            }
        }
        pos += static_cast<int>(length);
    }
}

// The translator keeps no documented promise of being reentrant.
std::mutex TranslatorLock;

} // namespace

TMetafileSvg TEmfDecoder::ToSvg(const QByteArray& data, double dpi)
{
    TMetafileSvg result;
    result.Size = MetafileHeader::EmfFrameSize(data, dpi);

    QByteArray padded = data;
    padded.append(Padding, '\0');
    DropGlyphIndexText(padded, static_cast<int>(data.size()));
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
        ok = emf2svg(padded.data(), static_cast<size_t>(data.size()), &out, &outLength, &options);
    }
    const std::unique_ptr<char, decltype(&std::free)> owner(out, &std::free);
    if (!ok || !out || outLength == 0)
        throw std::runtime_error("The enhanced metafile is damaged");
    result.Svg = QByteArray(out, static_cast<qsizetype>(outLength));
    return result;
}
