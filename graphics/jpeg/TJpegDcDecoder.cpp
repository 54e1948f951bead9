#include "graphics/jpeg/TJpegDcDecoder.h"

#include "graphics/jpeg/TJpegMarkerReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// One Huffman table: codes of up to FastBits bits by a table look-up, longer ones as the
// standard decodes them, code length by code length.
struct THuffman
{
    static constexpr int FastBits = 9;
    static constexpr int SkipBits = 12;
    std::array<std::int32_t, 18> MaxCode{};
    std::array<std::int32_t, 17> MinCode{};
    std::array<std::int32_t, 17> ValPtr{};
    std::array<std::uint8_t, 256> Values{};
    // (length << 8) | value for every FastBits-bit prefix that starts with a short code; 0 else.
    std::array<std::uint16_t, 1 << FastBits> Fast{};
    // For AC tables: what passing over the coefficients a SkipBits-bit prefix starts with costs,
    // so that the detail a DC decode does not need takes one look-up for up to four coefficients
    // and no branch on what they are. Bits 0-4: the bits they take, codes and value bits (the
    // last one's value bits need not be among the prefix's); 5-12: the positions they pass, zero
    // runs included, the end of the block passing 64; 13-18: the positions all but the last
    // pass; LongBit: the first code is longer than SkipBits bits (the positions then say 64, to
    // leave the loop).
    static constexpr unsigned LongBit = 1u << 19;
    std::vector<std::uint32_t> Skip; // AC tables only, 1 << SkipBits entries
    bool Defined = false;
};

using TReader = TJpegMarkerReader;

// One component's DC coefficients, in the MCU grid's blocks (padding included).
struct TPlane
{
    int BlocksWide = 0, BlocksHigh = 0;
    std::vector<std::int16_t> Dc;
    int Pred = 0;
    int Bits = -1; // the lowest bit known of each DC; -1 before its first scan
};

struct THeader
{
    TReader::TFrame Frame;
    std::vector<TPlane> Planes;
    bool Colour = false;
};

// The value of the code at the top of `bits`, and its length; -1 for a code the table does not
// hold.
int DecodeCode(const THuffman& table, std::uint64_t bits, int& length)
{
    if (const unsigned fast = table.Fast[bits >> (64 - THuffman::FastBits)])
    {
        length = static_cast<int>(fast >> 8);
        return static_cast<int>(fast & 0xFF);
    }
    const auto prefix = static_cast<std::int32_t>(bits >> 48);
    for (length = THuffman::FastBits + 1; length <= 16; ++length)
    {
        const auto l = static_cast<std::size_t>(length);
        const std::int32_t code = prefix >> (16 - length);
        if (code <= table.MaxCode[l])
            return table.Values[static_cast<std::size_t>(table.ValPtr[l] + code - table.MinCode[l]) & 0xFFu];
    }
    return -1;
}

// Reads the entropy-coded bits of one scan. The data is copied a chunk at a time without its
// stuffed zero bytes, so that taking more bits is a load and a shift, with no test of the data
// or of how much is left; a marker ends the data (zeros follow, as the standard's decoders do,
// and reading into them is noted).
class TBits
{
public:
    // The most one block can read, so that the chunk is checked once an MCU: 64 codes of at
    // most 16 bits and 15 value bits.
    static constexpr std::size_t BlockBytes = 64 * 31 / 8 + 1;
    static constexpr std::size_t ChunkBytes = std::size_t{64} << 10;
    static_assert(ChunkBytes + 16 <= TJpegDcDecoder::ReaderBytes);

    // Reads the data from `at` for MCUs of `blocks` blocks.
    TBits(const std::uint8_t* data, std::size_t size, std::size_t at, int blocks)
        : FData(data), FSize(size), FAt(at), FMcuBytes(static_cast<std::size_t>(blocks) * BlockBytes + 16),
          FCapacity(std::min(ChunkBytes, size - at) + FMcuBytes), FChunk(FCapacity + 16, 0),
          FPtr(FChunk.data())
    {
        Load();
    }

    // Before each MCU: the chunk holds all that it can read.
    void Ready()
    {
        if (Offset() + FMcuBytes > FFilled)
            Load();
    }
    // The next bit, after a Fill.
    bool Bit()
    {
        const bool bit = (FBuffer >> 63) != 0;
        Drop(1);
        return bit;
    }
    // At least 56 bits ahead: any code and its value bits, or two look-ups of SkipAc's.
    void Fill() { Fill(FBuffer, FCount, FPtr); }
    // The next code of `table` and its value bits (up to 16 of them, 0 included), or -1 for a
    // code the table does not hold; after a Fill.
    int Decode(const THuffman& table, int& value)
    {
        int length = 0;
        const int rs = DecodeCode(table, FBuffer, length);
        const int size = rs & 15;
        value = static_cast<int>(((FBuffer << length) >> (63 - size)) >> 1);
        Drop(length + size);
        return rs;
    }
    // Passes over the AC coefficients of one block, which a DC decode does not need; false for
    // a code the table does not hold. The bits are kept in registers meanwhile.
    bool SkipAc(const THuffman& table)
    {
        const std::uint32_t* skips = table.Skip.data();
        std::uint64_t buffer = FBuffer;
        int count = FCount;
        const std::uint8_t* ptr = FPtr;
        int k = 1, from = 1, used = 0;
        unsigned entry = 0;
        std::uint64_t was = 0;
        // One look-up; true once the block's positions have run out.
        const auto step = [&] {
            entry = skips[buffer >> (64 - THuffman::SkipBits)];
            used = static_cast<int>(entry & 31);
            from = k;
            was = buffer;
            buffer <<= used;
            count -= used;
            k += static_cast<int>((entry >> 5) & 255);
            return k >= 64;
        };
        for (;;)
        {
            Fill(buffer, count, ptr);
            if (!step() && !step())
                continue;
            if (entry & THuffman::LongBit)
            {
                // A code longer than the look-up: decoded as the standard does.
                Fill(buffer, count, ptr);
                int length = 0;
                const int rs = DecodeCode(table, buffer, length);
                if (rs < 0)
                    return false;
                buffer <<= length + (rs & 15);
                count -= length + (rs & 15);
                k = from + ((rs & 15) == 0 && rs >> 4 != 15 ? 64 : (rs >> 4) + 1);
                if (k < 64)
                    continue;
            }
            else if (from + static_cast<int>((entry >> 13) & 63) >= 64)
            {
                // The block filled before the look-up's last coefficient: the rest is not its.
                std::uint64_t bits = was;
                int taken = 0;
                for (k = from; k < 64;)
                {
                    int length = 0;
                    const int rs = DecodeCode(table, bits, length);
                    if (rs < 0)
                        return false;
                    bits <<= length + (rs & 15);
                    taken += length + (rs & 15);
                    k += (rs >> 4) + 1;
                }
                buffer = was << taken;
                count += used - taken;
            }
            break;
        }
        FBuffer = buffer;
        FCount = count;
        FPtr = ptr;
        return true;
    }
    // At the restart of that number (0 to 7): the rest of the byte is dropped and its RSTn marker
    // must follow (libjpeg resynchronises on another, with a warning).
    bool Restart(int number)
    {
        const std::int64_t left = (FEnded ? FDataBits : 8 * static_cast<std::int64_t>(FFilled)) - Position();
        if (left > 64 || FAt + 1 >= FSize || FData[FAt] != 0xFF || FData[FAt + 1] != 0xD0 + number)
            return false;
        FAt += 2;
        FFilled = 0;
        FPtr = FChunk.data();
        FBuffer = 0;
        FCount = 0;
        FEnded = false;
        Load();
        return true;
    }
    // Whether a code was read beyond the scan's data, into the zeros that follow it.
    bool Overrun() const { return FEnded && Position() > FDataBits; }

private:
    static void Fill(std::uint64_t& buffer, int& count, const std::uint8_t*& ptr)
    {
        // The bits beyond `count` are the data's own or zero, so or-ing them in again is harmless.
        std::uint64_t word = 0;
        std::memcpy(&word, ptr, 8);
        if constexpr (std::endian::native == std::endian::little)
            word = __builtin_bswap64(word);
        buffer |= word >> count;
        ptr += (63 - count) >> 3;
        count |= 56;
    }
    void Drop(int n)
    {
        FBuffer <<= n;
        FCount -= n;
    }
    // The bits read, from the chunk's start.
    std::int64_t Position() const { return 8 * (FPtr - FChunk.data()) - FCount; }
    std::size_t Offset() const { return static_cast<std::size_t>(Position() >> 3); }
    // Moves what is left to the chunk's start and fills the rest from the scan's data.
    void Load()
    {
        std::uint8_t* chunk = FChunk.data();
        const std::size_t offset = Offset();
        std::memmove(chunk, chunk + offset, FFilled - offset);
        FFilled -= offset;
        FPtr -= offset;
        FDataBits -= FEnded ? 8 * static_cast<std::int64_t>(offset) : 0;
        while (FFilled < FCapacity)
        {
            if (FEnded)
            {
                std::memset(chunk + FFilled, 0, FCapacity - FFilled);
                FFilled = FCapacity;
                break;
            }
            const std::size_t n = std::min(FCapacity - FFilled, FSize - FAt);
            const auto* mark = static_cast<const std::uint8_t*>(std::memchr(FData + FAt, 0xFF, n));
            const std::size_t run = mark ? static_cast<std::size_t>(mark - (FData + FAt)) : n;
            std::memcpy(chunk + FFilled, FData + FAt, run);
            FFilled += run;
            FAt += run;
            if (!mark && FAt < FSize)
                continue;
            if (mark && FAt + 1 < FSize && FData[FAt + 1] == 0x00)
            {
                chunk[FFilled++] = 0xFF;
                FAt += 2;
                continue;
            }
            // A marker, or the file's end: FAt stays on the marker.
            FEnded = true;
            FDataBits = 8 * static_cast<std::int64_t>(FFilled);
        }
    }

    const std::uint8_t* FData;
    std::size_t FSize, FAt;
    std::size_t FMcuBytes;            // the most one MCU reads
    std::size_t FCapacity;            // of the chunk: less for a small file
    std::vector<std::uint8_t> FChunk; // the data without its stuffing, then zeros past its end
    std::size_t FFilled = 0;          // bytes of the chunk filled
    const std::uint8_t* FPtr;         // the next byte of the chunk to take into the buffer
    std::uint64_t FBuffer = 0;        // FCount bits, the next one highest
    int FCount = 0;
    bool FEnded = false; // the data's end is in the chunk, FDataBits from its start
    std::int64_t FDataBits = 0;
};

// A DC difference from its value bits.
int Extend(int value, int size)
{
    return value < ((1 << size) >> 1) ? value - (1 << size) + 1 : value;
}

// The AC table's look-up of whole coefficients, from its code counts.
void BuildSkip(THuffman& table, const std::array<int, 17>& counts)
{
    constexpr int bits = THuffman::SkipBits;
    table.Skip.assign(std::size_t{1} << bits, THuffman::LongBit | (64u << 5));
    // The code and the coefficient that each prefix starts with, where the prefix holds the code.
    struct TFirst
    {
        int Length = 0, Used = 0, Passed = 0;
    };
    std::vector<TFirst> first(std::size_t{1} << bits);
    std::int32_t code = 0, k = 0;
    for (int l = 1; l <= bits; ++l, code <<= 1)
        for (int n = 0; n < counts[static_cast<std::size_t>(l)]; ++n, ++code, ++k)
        {
            const int value = table.Values[static_cast<std::size_t>(k)];
            const int run = value >> 4, size = value & 15;
            const int spare = bits - l;
            std::fill_n(first.begin() + (code << spare), 1 << spare,
                        TFirst{l, l + size, size == 0 && run != 15 ? 64 : run + 1});
        }
    for (std::size_t prefix = 0; prefix < first.size(); ++prefix)
    {
        const TFirst one = first[prefix];
        if (one.Length == 0)
            continue;
        int used = one.Used, passed = one.Passed, before = 0;
        // More while the prefix holds the next code and the block goes on.
        while (passed < 64 && used < bits)
        {
            const TFirst next = first[(prefix << used) & (first.size() - 1)];
            if (next.Length == 0 || used + next.Length > bits)
                break;
            before = passed;
            used += next.Used;
            passed += next.Passed;
        }
        table.Skip[prefix] = static_cast<std::uint32_t>(used) | static_cast<std::uint32_t>(passed) << 5 |
                             static_cast<std::uint32_t>(before) << 13;
    }
}

// Our decoding table of a table the reader has checked.
THuffman Build(const TReader::TTable& defined, bool ac)
{
    THuffman table;
    table.Values = defined.Values;
    std::int32_t code = 0, k = 0;
    for (int l = 1; l <= 16; ++l)
    {
        const auto ul = static_cast<std::size_t>(l);
        table.ValPtr[ul] = k;
        table.MinCode[ul] = code;
        for (int n = 0; n < defined.Counts[ul]; ++n, ++code, ++k)
        {
            if (l > THuffman::FastBits)
                continue;
            const int value = table.Values[static_cast<std::size_t>(k)];
            const int spare = THuffman::FastBits - l;
            for (int tail = 0; tail < (1 << spare); ++tail)
                table.Fast[static_cast<std::size_t>((code << spare) | tail)] =
                    static_cast<std::uint16_t>((l << 8) | value);
        }
        table.MaxCode[ul] = defined.Counts[ul] ? code - 1 : -1;
        code <<= 1;
    }
    table.MaxCode[17] = 0x7FFFFFFF;
    if (ac)
        BuildSkip(table, defined.Counts);
    table.Defined = true;
    return table;
}

// A DC scan's blocks, MCU by MCU, as the standard orders them: `block` is called for each with
// its plane, its place in the plane and its index in the scan; false from it stops the scan.
// False for a scan cut short or broken by a marker (libjpeg decodes such a file with a warning,
// and the ordinary decoder then does).
template <typename TBlock>
bool ForEachBlock(const TReader& reader, std::vector<TPlane>& planes, TBits& bits, TBlock block)
{
    const TReader::TFrame& frame = reader.Frame();
    const TReader::TScan& scan = reader.Scan();
    const bool single = scan.Components.size() == 1;
    const auto& first = frame.Components[static_cast<std::size_t>(scan.Components[0].Index)];
    const int mcusWide = single ? frame.OwnBlocksWide(first) : frame.McusWide();
    const int mcusHigh = single ? frame.OwnBlocksHigh(first) : frame.McusHigh();
    const int restart = reader.RestartInterval();
    int sinceRestart = 0, restarts = 0;
    for (int my = 0; my < mcusHigh; ++my)
        for (int mx = 0; mx < mcusWide; ++mx)
        {
            if (restart > 0 && sinceRestart == restart)
            {
                if (!bits.Restart(restarts++ & 7))
                    return false;
                for (const auto& s : scan.Components)
                    planes[static_cast<std::size_t>(s.Index)].Pred = 0;
                sinceRestart = 0;
            }
            ++sinceRestart;
            // Data that ran out reads as zeros, for every block left: stop at once.
            if (bits.Overrun())
                return false;
            bits.Ready();
            for (std::size_t k = 0; k < scan.Components.size(); ++k)
            {
                const auto& c = frame.Components[static_cast<std::size_t>(scan.Components[k].Index)];
                TPlane& plane = planes[static_cast<std::size_t>(scan.Components[k].Index)];
                for (int v = 0; v < (single ? 1 : c.V); ++v)
                    for (int h = 0; h < (single ? 1 : c.H); ++h)
                    {
                        const int x = single ? mx : mx * c.H + h, y = single ? my : my * c.V + v;
                        bits.Fill();
                        if (!block(plane,
                                   plane.Dc[static_cast<std::size_t>(y) *
                                                static_cast<std::size_t>(plane.BlocksWide) +
                                            static_cast<std::size_t>(x)],
                                   k))
                            return false;
                    }
            }
        }
    return !bits.Overrun();
}

// A scan's first DC bits: a progressive file's DC scan, or a sequential file's scan, whose AC
// coefficients are passed over.
bool ReadDcScan(const std::uint8_t* data, std::size_t size, const TReader& reader,
                std::vector<TPlane>& planes)
{
    const TReader::TScan& scan = reader.Scan();
    const bool sequential = !reader.Frame().Progressive;
    std::vector<THuffman> dc, ac;
    for (const auto& s : scan.Components)
    {
        dc.push_back(Build(reader.DcTable(s.DcTable), false));
        if (sequential)
            ac.push_back(Build(reader.AcTable(s.AcTable), true));
    }
    for (const auto& s : scan.Components)
    {
        TPlane& plane = planes[static_cast<std::size_t>(s.Index)];
        plane.Dc.assign(
            static_cast<std::size_t>(plane.BlocksWide) * static_cast<std::size_t>(plane.BlocksHigh), 0);
        plane.Pred = 0;
        plane.Bits = scan.Al;
    }
    TBits bits(data, size, scan.DataBegin, scan.BlocksInMcu);
    const int al = scan.Al;
    return ForEachBlock(reader, planes, bits, [&](TPlane& plane, std::int16_t& value, std::size_t k) {
        int diff = 0;
        const int s = bits.Decode(dc[k], diff);
        if (s < 0 || s > 11)
            return false;
        // Wrapping as libjpeg's sums wrap, so that a damaged file gives its values too.
        plane.Pred =
            static_cast<int>(static_cast<unsigned>(plane.Pred) + static_cast<unsigned>(Extend(diff, s)));
        value = static_cast<std::int16_t>(static_cast<unsigned>(plane.Pred) << al);
        return !sequential || bits.SkipAc(ac[k]);
    });
}

// A progressive file's DC refinement: one more bit of each DC.
bool ReadDcRefinement(const std::uint8_t* data, std::size_t size, const TReader& reader,
                      std::vector<TPlane>& planes)
{
    const TReader::TScan& scan = reader.Scan();
    for (const auto& s : scan.Components)
        planes[static_cast<std::size_t>(s.Index)].Bits = scan.Al;
    TBits bits(data, size, scan.DataBegin, scan.BlocksInMcu);
    const int bit = 1 << scan.Al;
    return ForEachBlock(reader, planes, bits, [&](TPlane&, std::int16_t& value, std::size_t) {
        if (bits.Bit())
            value = static_cast<std::int16_t>(value | bit);
        return true;
    });
}

std::uint8_t Clamp(int v)
{
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// Each component's DC planes read from the whole file, refinements included; false for any file
// that is not an 8-bit Huffman-coded JPEG of one or three components, that libjpeg would refuse,
// or that is damaged.
bool ReadDc(TReader& reader, const QByteArray& bytes, THeader& header, bool headerOnly)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const auto size = static_cast<std::size_t>(bytes.size());
    bool sawScan = false, wholeFirstScan = false;
    for (;;)
    {
        switch (reader.Next())
        {
        case TReader::TStep::Refused:
            return false;
        case TReader::TStep::Frame: {
            header.Frame = reader.Frame();
            const std::size_t count = header.Frame.Components.size();
            if (count != 1 && count != 3)
                return false;
            for (const auto& c : header.Frame.Components)
            {
                TPlane plane;
                plane.BlocksWide = header.Frame.McusWide() * c.H;
                plane.BlocksHigh = header.Frame.McusHigh() * c.V;
                header.Planes.push_back(plane);
            }
            if (headerOnly)
                return true;
            break;
        }
        case TReader::TStep::Scan: {
            const TReader::TScan& scan = reader.Scan();
            const auto arrived = [&](bool all) {
                const auto one = [&](const TReader::TScanComponent& s) {
                    return header.Planes[static_cast<std::size_t>(s.Index)].Bits >= 0;
                };
                return all ? std::all_of(scan.Components.begin(), scan.Components.end(), one)
                           : std::any_of(scan.Components.begin(), scan.Components.end(), one);
            };
            if (!reader.Frame().Progressive)
            {
                // A scan after one of every component is one libjpeg refuses at its end; a
                // component's second scan and a scan of part of its coefficients are left to
                // libjpeg too.
                if (wholeFirstScan || arrived(false) || scan.Ss != 0 || scan.Se != 63 || scan.Ah != 0 ||
                    scan.Al != 0)
                    return false;
                wholeFirstScan = !sawScan && scan.Components.size() == header.Planes.size();
                if (!ReadDcScan(data, size, reader, header.Planes))
                    return false;
            }
            else if (scan.Ss == 0 && scan.Ah == 0)
            {
                if (arrived(false) || !ReadDcScan(data, size, reader, header.Planes))
                    return false;
            }
            else if (scan.Ss == 0)
            {
                // A refinement in its order: libjpeg reads others with a warning.
                for (const auto& s : scan.Components)
                    if (header.Planes[static_cast<std::size_t>(s.Index)].Bits != scan.Ah)
                        return false;
                if (!ReadDcRefinement(data, size, reader, header.Planes))
                    return false;
            }
            sawScan = true;
            break;
        }
        case TReader::TStep::End:
            header.Frame = reader.Frame();
            header.Colour = reader.Colour();
            return !header.Planes.empty() && std::all_of(header.Planes.begin(), header.Planes.end(),
                                                         [](const TPlane& p) { return p.Bits >= 0; });
        }
    }
}

} // namespace

// The file and how far it has been read.
struct TJpegDcDecoder::TOpenedFile::TState
{
    explicit TState(const QByteArray& data)
        : Data(data), Reader({reinterpret_cast<const std::uint8_t*>(Data.constData()),
                              static_cast<std::size_t>(Data.size())})
    {}

    const QByteArray Data; // the caller's bytes, which outlive this (they may be raw data)
    TReader Reader;
    THeader Header;
    bool HasFrame = false;
    bool Decoded = false;
};

TJpegDcDecoder::TOpenedFile::TOpenedFile(const QByteArray& data) : F(std::make_unique<TState>(data))
{
    F->HasFrame = ReadDc(F->Reader, F->Data, F->Header, true);
}

TJpegDcDecoder::TOpenedFile::~TOpenedFile() = default;
TJpegDcDecoder::TOpenedFile::TOpenedFile(TOpenedFile&&) noexcept = default;
TJpegDcDecoder::TOpenedFile& TJpegDcDecoder::TOpenedFile::operator=(TOpenedFile&&) noexcept = default;

QSize TJpegDcDecoder::TOpenedFile::Size() const
{
    return F->HasFrame ? QSize(F->Header.Frame.Width, F->Header.Frame.Height) : QSize();
}

bool TJpegDcDecoder::TOpenedFile::Takes(QSize size) const
{
    return F->HasFrame && (F->Header.Frame.Width + 7) / 8 >= size.width() &&
           (F->Header.Frame.Height + 7) / 8 >= size.height();
}

bool TJpegDcDecoder::Takes(const QByteArray& data, QSize size)
{
    return TOpenedFile(data).Takes(size);
}

std::optional<std::vector<TJpegDcDecoder::TDcPlane>> TJpegDcDecoder::ReadDcPlanes(const QByteArray& data)
{
    THeader header;
    TReader reader(
        {reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())});
    if (!ReadDc(reader, data, header, false))
        return std::nullopt;
    std::vector<TDcPlane> planes;
    for (std::size_t k = 0; k < header.Planes.size(); ++k)
    {
        const TReader::TComponent& c = header.Frame.Components[k];
        const TPlane& plane = header.Planes[k];
        TDcPlane& own = planes.emplace_back();
        own.Quant = c.Quant;
        own.BlocksWide = header.Frame.OwnBlocksWide(c);
        own.BlocksHigh = header.Frame.OwnBlocksHigh(c);
        for (int y = 0; y < own.BlocksHigh; ++y)
        {
            const auto row = plane.Dc.begin() + static_cast<std::ptrdiff_t>(y) * plane.BlocksWide;
            own.Dc.insert(own.Dc.end(), row, row + own.BlocksWide);
        }
    }
    return planes;
}

std::optional<QImage> TJpegDcDecoder::Decode(const QByteArray& data, QSize size)
{
    return TOpenedFile(data).Decode(size);
}

std::optional<QImage> TJpegDcDecoder::TOpenedFile::Decode(QSize size)
{
    // The scans follow on from the frame header the reader stopped at.
    if (!Takes(size) || std::exchange(F->Decoded, true) || !ReadDc(F->Reader, F->Data, F->Header, false))
        return std::nullopt;
    const THeader& header = F->Header;
    const TReader::TFrame& frame = header.Frame;
    const int width = (frame.Width + 7) / 8, height = (frame.Height + 7) / 8;
    const bool colour = header.Colour;
    const bool grey = frame.Components.size() == 1;
    QImage image(width, height, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    // Each component's samples along one row, one a block as the standard's one-by-one inverse
    // DCT makes them from the DC alone, its blocks stretched to the picture's sampling.
    const std::size_t count = frame.Components.size();
    std::vector<std::vector<int>> columns(count);
    std::vector<std::vector<std::uint8_t>> samples(
        count, std::vector<std::uint8_t>(static_cast<std::size_t>(width)));
    for (std::size_t k = 0; k < count; ++k)
        for (int x = 0; x < width; ++x)
            columns[k].push_back(x * frame.Components[k].H / frame.MaxH);
    std::vector<int> rowOf(count, -1); // the plane row each component's samples hold
    for (int y = 0; y < height; ++y)
    {
        for (std::size_t k = 0; k < count; ++k)
        {
            const TReader::TComponent& c = frame.Components[k];
            const TPlane& plane = header.Planes[k];
            const int row = y * c.V / frame.MaxV;
            if (row == rowOf[k])
                continue; // a subsampled row serves the next picture row too
            rowOf[k] = row;
            const int quant = c.Quant;
            const std::int16_t* dc =
                plane.Dc.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(plane.BlocksWide);
            std::uint8_t* to = samples[k].data();
            if (c.H == frame.MaxH)
                for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x)
                    to[x] = Clamp(((dc[x] * quant + 4) >> 3) + 128);
            else
                for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x)
                    to[x] = Clamp(((dc[columns[k][x]] * quant + 4) >> 3) + 128);
        }
        std::uint8_t* out = image.scanLine(y);
        if (grey)
        {
            std::copy(samples[0].begin(), samples[0].end(), out);
            continue;
        }
        const std::uint8_t *first = samples[0].data(), *second = samples[1].data(),
                           *third = samples[2].data();
        auto* pixels = reinterpret_cast<std::uint32_t*>(out);
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x)
        {
            const int a = first[x], b = second[x], c = third[x];
            int r = a, g = b, bl = c;
            if (colour)
            {
                // Full-range YCbCr as the JPEG file format defines it, in 16-bit fixed point.
                const int cb = b - 128, cr = c - 128;
                r = a + ((91881 * cr + 32768) >> 16);
                g = a + ((-22554 * cb - 46802 * cr + 32768) >> 16);
                bl = a + ((116130 * cb + 32768) >> 16);
            }
            pixels[x] =
                0xFF000000u | std::uint32_t{Clamp(r)} << 16 | std::uint32_t{Clamp(g)} << 8 | Clamp(bl);
        }
    }
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}
