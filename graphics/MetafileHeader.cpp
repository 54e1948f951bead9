/*
 * Takes picture sizes straight from metafile header bytes, without playing a record. The
 * little-endian readers check no bounds themselves, so each public function first compares the
 * data's size with the header it is about to read. Extents in the file's own units are then turned
 * into pixels with the caller's dpi.
 */
#include "graphics/MetafileHeader.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr std::uint32_t EmfRecordHeader = 1;
constexpr std::uint32_t EmfSignature = 0x464D4520; // " EMF"
constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;

// The casts to unsigned char matter where char is signed: a byte such as 0xD7 would otherwise be
// sign-extended and spoil the upper bits.
unsigned ReadLittleEndian16(const QByteArray& data, int offset)
{
    return static_cast<unsigned>(static_cast<unsigned char>(data[offset])) |
           (static_cast<unsigned>(static_cast<unsigned char>(data[offset + 1])) << 8);
}

std::uint32_t ReadLittleEndian32(const QByteArray& data, int offset)
{
    return ReadLittleEndian16(data, offset) | (std::uint32_t{ReadLittleEndian16(data, offset + 2)} << 16);
}

// Two's complement by hand: 0xFFFF becomes -1 and 0x8000 becomes -32768.
int Signed16(unsigned v)
{
    return v >= 0x8000 ? static_cast<int>(v) - 0x10000 : static_cast<int>(v);
}

// An inch is 2540 hundredths of a millimetre, so a frame 21000 wide at 96 dpi gives 793.7, rounded
// to 794. The subtraction is done in double because the difference of two 32-bit values can
// overflow. An empty or reversed frame comes out below 1 and throws.
int FrameToPixels(std::int32_t from, std::int32_t to, double dpi)
{
    const double px = std::round((static_cast<double>(to) - static_cast<double>(from)) * dpi / 2540.0);
    if (px < 1.0 || px > MetafileHeader::MaxSide)
        throw std::runtime_error("The enhanced metafile has an invalid frame");
    return static_cast<int>(px);
}

} // namespace

QSize MetafileHeader::EmfFrameSize(const QByteArray& data, double dpi)
{
    if (data.size() < EmfHeaderSize || ReadLittleEndian32(data, 0) != EmfRecordHeader ||
        ReadLittleEndian32(data, 40) != EmfSignature)
        throw std::runtime_error("Not an enhanced metafile");
    const auto at = [&](int offset) { return static_cast<std::int32_t>(ReadLittleEndian32(data, offset)); };
    return QSize(FrameToPixels(at(24), at(32), dpi), FrameToPixels(at(28), at(36), dpi));
}

bool MetafileHeader::IsPlaceable(const QByteArray& data)
{
    return data.size() >= PlaceableHeaderSize && ReadLittleEndian32(data, 0) == PlaceableKey;
}

bool MetafileHeader::WmfRecordsFit(const QByteArray& data)
{
    // The standard header, after the placeable one where there is one: its largest record, in
    // 16-bit words, stands 12 bytes in.
    const int header = IsPlaceable(data) ? PlaceableHeaderSize : 0;
    if (data.size() < header + 18)
        return false;
    // Widened to 64 bits before doubling: 0x80000000 words would wrap to 0 in 32 bits and seem to
    // fit.
    return std::uint64_t{ReadLittleEndian32(data, header + 12)} * 2 <=
           static_cast<std::uint64_t>(data.size());
}

std::optional<QSize> MetafileHeader::PlaceableSize(const QByteArray& data, double dpi)
{
    if (!IsPlaceable(data))
        return std::nullopt;
    const int left = Signed16(ReadLittleEndian16(data, 6));
    const int top = Signed16(ReadLittleEndian16(data, 8));
    const int right = Signed16(ReadLittleEndian16(data, 10));
    const int bottom = Signed16(ReadLittleEndian16(data, 12));
    const unsigned inch = ReadLittleEndian16(data, 14);
    // The units divide the extents below, so zero has no size to give.
    if (inch == 0)
        return std::nullopt;
    // The box may have its corners in either order, so only the distance counts: 1440 units at
    // 1440 per inch and 96 dpi are 96 pixels.
    const auto scale = [&](int extent) {
        return static_cast<int>(std::lround(std::abs(extent) * dpi / inch));
    };
    return QSize(scale(right - left), scale(bottom - top));
}
