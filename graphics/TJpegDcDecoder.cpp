#include "graphics/TJpegDcDecoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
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

struct TComponent
{
    int Id = 0, H = 1, V = 1, Quant = 0;
    int BlocksWide = 0, BlocksHigh = 0; // of the MCU grid, padding included
    int OwnBlocksWide = 0, OwnBlocksHigh = 0;
    std::vector<std::int16_t> Dc;
    int Pred = 0;
    bool Arrived = false;
};

// The parts of a JPEG that its DC coefficients need.
struct THeader
{
    int Width = 0, Height = 0, MaxH = 1, MaxV = 1;
    bool Sequential = false; // baseline or extended: each scan holds every coefficient of its blocks
    std::vector<TComponent> Components;
    std::array<int, 4> DcQuant{};
    std::array<THuffman, 4> DcTables, AcTables;
    int RestartInterval = 0;
    bool Jfif = false;
    int AdobeTransform = -1;
    bool Colour() const
    {
        // The file format's rules, in libjpeg's order.
        if (Components.size() != 3)
            return false;
        if (Jfif || AdobeTransform > 0)
            return true;
        if (AdobeTransform == 0)
            return false; // RGB as it is
        return !(Components[0].Id == 'R' && Components[1].Id == 'G' && Components[2].Id == 'B');
    }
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
    // The most one MCU can read, so that the chunk is checked once an MCU: 48 blocks (three
    // components of 4 x 4), each of 64 codes of at most 16 bits and 15 value bits.
    static constexpr std::size_t McuBytes = 48 * 64 * 31 / 8 + 16;
    static constexpr std::size_t ChunkBytes = std::size_t{64} << 10;
    static_assert(ChunkBytes + 16 <= TJpegDcDecoder::ReaderBytes);

    TBits(const std::uint8_t* data, std::size_t size, std::size_t at)
        : FData(data), FSize(size), FAt(at), FCapacity(std::min(ChunkBytes, size - at + McuBytes)),
          FChunk(FCapacity + 16, 0), FPtr(FChunk.data())
    {
        Load();
    }

    // Before each MCU: the chunk holds all that it can read.
    void Ready()
    {
        if (Offset() + McuBytes > FFilled)
            Load();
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
    // At a restart: the rest of the byte is dropped and the RSTn marker must follow.
    bool Restart()
    {
        const std::int64_t left = (FEnded ? FDataBits : 8 * static_cast<std::int64_t>(FFilled)) - Position();
        if (left > 64 || FAt + 1 >= FSize || FData[FAt] != 0xFF || FData[FAt + 1] < 0xD0 ||
            FData[FAt + 1] > 0xD7)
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

bool ReadHuffman(const std::uint8_t* p, std::size_t length, THeader& header)
{
    std::size_t at = 0;
    while (at < length)
    {
        if (at + 17 > length)
            return false;
        const int kind = p[at] >> 4, id = p[at] & 15;
        if (id > 3)
            return false;
        std::array<int, 17> counts{};
        int total = 0;
        for (std::size_t i = 1; i <= 16; ++i)
            total += counts[i] = p[at + i];
        if (total > 256 || at + 17 + static_cast<std::size_t>(total) > length)
            return false;
        if (kind > 1)
            return false;
        THuffman& table = (kind == 0 ? header.DcTables : header.AcTables)[static_cast<std::size_t>(id)];
        table = THuffman{};
        std::copy(p + at + 17, p + at + 17 + total, table.Values.begin());
        std::int32_t code = 0, k = 0;
        for (int l = 1; l <= 16; ++l)
        {
            const auto ul = static_cast<std::size_t>(l);
            table.ValPtr[ul] = k;
            table.MinCode[ul] = code;
            for (int n = 0; n < counts[ul]; ++n, ++code, ++k)
            {
                if (code >= (1 << l))
                    return false; // more codes than the length holds
                if (l > THuffman::FastBits)
                    continue;
                const int value = table.Values[static_cast<std::size_t>(k)];
                const int spare = THuffman::FastBits - l;
                for (int tail = 0; tail < (1 << spare); ++tail)
                    table.Fast[static_cast<std::size_t>((code << spare) | tail)] =
                        static_cast<std::uint16_t>((l << 8) | value);
            }
            table.MaxCode[ul] = counts[ul] ? code - 1 : -1;
            code <<= 1;
        }
        table.MaxCode[17] = 0x7FFFFFFF;
        if (kind == 1)
            BuildSkip(table, counts);
        table.Defined = true;
        at += 17 + static_cast<std::size_t>(total);
    }
    return true;
}

bool ReadFrame(const std::uint8_t* p, std::size_t length, THeader& header)
{
    if (length < 6 || p[0] != 8)
        return false;
    header.Height = (p[1] << 8) | p[2];
    header.Width = (p[3] << 8) | p[4];
    const int count = p[5];
    if (header.Width == 0 || header.Height == 0 || (count != 1 && count != 3) ||
        length < 6 + 3 * static_cast<std::size_t>(count))
        return false;
    for (int c = 0; c < count; ++c)
    {
        TComponent component;
        component.Id = p[6 + 3 * c];
        component.H = p[7 + 3 * c] >> 4;
        component.V = p[7 + 3 * c] & 15;
        component.Quant = p[8 + 3 * c] & 3;
        if (component.H < 1 || component.H > 4 || component.V < 1 || component.V > 4)
            return false;
        header.MaxH = std::max(header.MaxH, component.H);
        header.MaxV = std::max(header.MaxV, component.V);
        header.Components.push_back(component);
    }
    const int mcusWide = (header.Width + 8 * header.MaxH - 1) / (8 * header.MaxH);
    const int mcusHigh = (header.Height + 8 * header.MaxV - 1) / (8 * header.MaxV);
    for (TComponent& component : header.Components)
    {
        component.BlocksWide = mcusWide * component.H;
        component.BlocksHigh = mcusHigh * component.V;
        component.OwnBlocksWide = ((header.Width * component.H + header.MaxH - 1) / header.MaxH + 7) / 8;
        component.OwnBlocksHigh = ((header.Height * component.V + header.MaxV - 1) / header.MaxV + 7) / 8;
    }
    return true;
}

// The DC differences of one scan, into each component's plane: a progressive file's first DC
// scan, or a sequential file's scan, whose AC coefficients are passed over.
bool ReadDcScan(const std::uint8_t* data, std::size_t size, std::size_t at, THeader& header,
                const std::vector<TComponent*>& scan, int tables[4], int al)
{
    // The blocks of one MCU in their order: the component, its tables and where in its plane.
    struct TBlock
    {
        TComponent* Component;
        const THuffman* Dc;
        const THuffman* Ac;
        int X, Y;
    };
    std::vector<TBlock> blocks;
    for (std::size_t k = 0; k < scan.size(); ++k)
    {
        TComponent& c = *scan[k];
        const THuffman* dc = &header.DcTables[static_cast<std::size_t>(tables[k] >> 4)];
        const THuffman* ac =
            header.Sequential ? &header.AcTables[static_cast<std::size_t>(tables[k] & 3)] : nullptr;
        const bool single = scan.size() == 1;
        for (int v = 0; v < (single ? 1 : c.V); ++v)
            for (int h = 0; h < (single ? 1 : c.H); ++h)
                blocks.push_back({&c, dc, ac, h, v});
    }
    TBits bits(data, size, at);
    const bool single = scan.size() == 1;
    const int mcusWide = single ? scan[0]->OwnBlocksWide : scan[0]->BlocksWide / scan[0]->H;
    const int mcusHigh = single ? scan[0]->OwnBlocksHigh : scan[0]->BlocksHigh / scan[0]->V;
    int sinceRestart = 0;
    for (int my = 0; my < mcusHigh; ++my)
        for (int mx = 0; mx < mcusWide; ++mx)
        {
            if (header.RestartInterval > 0 && sinceRestart == header.RestartInterval)
            {
                if (!bits.Restart())
                    return false;
                for (TComponent* c : scan)
                    c->Pred = 0;
                sinceRestart = 0;
            }
            ++sinceRestart;
            bits.Ready();
            for (const TBlock& block : blocks)
            {
                TComponent& c = *block.Component;
                bits.Fill();
                int value = 0;
                const int s = bits.Decode(*block.Dc, value);
                if (s < 0 || s > 11)
                    return false;
                // Bounded, so that no damaged file overflows; real values stay far inside.
                c.Pred = std::clamp(c.Pred + Extend(value, s), -32768, 32767);
                const int x = single ? mx : mx * c.H + block.X, y = single ? my : my * c.V + block.Y;
                c.Dc[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.BlocksWide) +
                     static_cast<std::size_t>(x)] =
                    static_cast<std::int16_t>(std::clamp(c.Pred * (1 << al), -32768, 32767));
                if (block.Ac && !bits.SkipAc(*block.Ac))
                    return false;
            }
        }
    // Data cut short reads as zeros, which the standard's decoders take with a warning.
    return !bits.Overrun();
}

std::uint8_t Clamp(int v)
{
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// Each component's DC planes read from the file up to the scan that completes them; false for
// any file that is not an 8-bit Huffman-coded JPEG of one or three components, or that is damaged.
bool ReadDc(const QByteArray& bytes, THeader& header, bool headerOnly)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const auto size = static_cast<std::size_t>(bytes.size());
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    std::size_t at = 2;
    bool frame = false;
    while (at + 4 <= size)
    {
        if (data[at] != 0xFF)
        {
            ++at; // entropy-coded data of a scan passed over
            continue;
        }
        const std::uint8_t code = data[at + 1];
        if (code == 0xFF || code == 0x00 || (code >= 0xD0 && code <= 0xD7))
        {
            at += code == 0xFF ? 1 : 2;
            continue;
        }
        if (code == 0xD9)
            return false; // the end, without every DC
        const std::size_t length = (static_cast<std::size_t>(data[at + 2]) << 8) | data[at + 3];
        if (length < 2 || at + 2 + length > size)
            return false;
        const std::uint8_t* p = data + at + 4;
        const std::size_t n = length - 2;
        if (code == 0xC0 || code == 0xC1 || code == 0xC2)
        {
            if (frame || !ReadFrame(p, n, header))
                return false;
            frame = true;
            header.Sequential = code != 0xC2;
            if (headerOnly)
                return true;
        }
        else if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8)
            return false; // arithmetic codes, lossless or hierarchical
        else if (code == 0xC4 && !ReadHuffman(p, n, header))
            return false;
        else if (code == 0xDB)
        {
            for (std::size_t q = 0; q < n;)
            {
                const bool wide = (p[q] >> 4) != 0;
                const int id = p[q] & 3;
                if (q + 1 + (wide ? 128u : 64u) > n)
                    return false;
                header.DcQuant[static_cast<std::size_t>(id)] = wide ? (p[q + 1] << 8) | p[q + 2] : p[q + 1];
                q += 1 + (wide ? 128u : 64u);
            }
        }
        else if (code == 0xDD && n >= 2)
            header.RestartInterval = (p[0] << 8) | p[1];
        else if (code == 0xE0 && n >= 5 && std::equal(p, p + 5, "JFIF"))
            header.Jfif = true;
        else if (code == 0xEE && n >= 12 && std::equal(p, p + 5, "Adobe"))
            header.AdobeTransform = p[11];
        else if (code == 0xDA)
        {
            if (!frame || n < 1 || n < 1 + 2 * static_cast<std::size_t>(p[0]) + 3)
                return false;
            const int count = p[0];
            std::vector<TComponent*> scan;
            int tables[4] = {0, 0, 0, 0};
            for (int k = 0; k < count && k < 4; ++k)
            {
                for (TComponent& c : header.Components)
                    if (c.Id == p[1 + 2 * k])
                        scan.push_back(&c);
                tables[k] = p[2 + 2 * k] & 0x33; // DC table << 4 | AC table
            }
            const std::uint8_t* tail = p + 1 + 2 * count;
            const int ss = tail[0], se = tail[1], ah = tail[2] >> 4, al = tail[2] & 15;
            at += 2 + length;
            if (header.Sequential && (ss != 0 || se != 63 || ah != 0 || al != 0))
                return false;
            if (!header.Sequential && (ss != 0 || se != 0 || ah != 0))
                continue; // detail or refinement: not needed
            if (static_cast<int>(scan.size()) != count || count > 4 || al > 13)
                return false;
            for (int k = 0; k < count; ++k)
            {
                if (!header.DcTables[static_cast<std::size_t>(tables[k] >> 4)].Defined ||
                    (header.Sequential && !header.AcTables[static_cast<std::size_t>(tables[k] & 3)].Defined))
                    return false;
                if (scan[static_cast<std::size_t>(k)]->Dc.empty())
                    scan[static_cast<std::size_t>(k)]->Dc.assign(
                        static_cast<std::size_t>(scan[static_cast<std::size_t>(k)]->BlocksWide) *
                            static_cast<std::size_t>(scan[static_cast<std::size_t>(k)]->BlocksHigh),
                        0);
                scan[static_cast<std::size_t>(k)]->Pred = 0;
            }
            if (!ReadDcScan(data, size, at, header, scan, tables, al))
                return false;
            for (TComponent* c : scan)
                c->Arrived = true;
            if (std::all_of(header.Components.begin(), header.Components.end(),
                            [](const TComponent& c) { return c.Arrived; }))
                return true;
            continue;
        }
        at += 2 + length;
    }
    return false;
}

} // namespace

bool TJpegDcDecoder::Takes(const QByteArray& data, QSize size)
{
    THeader header;
    return ReadDc(data, header, true) && (header.Width + 7) / 8 >= size.width() &&
           (header.Height + 7) / 8 >= size.height();
}

std::optional<QImage> TJpegDcDecoder::Decode(const QByteArray& data, QSize size)
{
    THeader header;
    if (!ReadDc(data, header, false) || (header.Width + 7) / 8 < size.width() ||
        (header.Height + 7) / 8 < size.height())
        return std::nullopt;
    const int width = (header.Width + 7) / 8, height = (header.Height + 7) / 8;
    const bool colour = header.Colour();
    const bool grey = header.Components.size() == 1;
    QImage image(width, height, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    // Each component's samples along one row, one a block as the standard's one-by-one inverse
    // DCT makes them from the DC alone, its blocks stretched to the picture's sampling.
    const std::size_t count = header.Components.size();
    std::vector<std::vector<int>> columns(count);
    std::vector<std::vector<std::uint8_t>> samples(
        count, std::vector<std::uint8_t>(static_cast<std::size_t>(width)));
    for (std::size_t k = 0; k < count; ++k)
        for (int x = 0; x < width; ++x)
            columns[k].push_back(x * header.Components[k].H / header.MaxH);
    std::vector<int> rowOf(count, -1); // the plane row each component's samples hold
    for (int y = 0; y < height; ++y)
    {
        for (std::size_t k = 0; k < count; ++k)
        {
            const TComponent& c = header.Components[k];
            const int row = y * c.V / header.MaxV;
            if (row == rowOf[k])
                continue; // a subsampled row serves the next picture row too
            rowOf[k] = row;
            const int quant = header.DcQuant[static_cast<std::size_t>(c.Quant)];
            const std::int16_t* dc =
                c.Dc.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(c.BlocksWide);
            std::uint8_t* to = samples[k].data();
            if (c.H == header.MaxH)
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
