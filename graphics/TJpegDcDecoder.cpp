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
    // For AC tables: the one or two coefficients a prefix holds whole, codes and value bits, so
    // that the detail a DC decode does not need costs one look-up for two coefficients. Bits 0-4:
    // the bits of the first, 5-9: the positions it passes (zero run and the coefficient), 10: it
    // ends the block; 11-15: the bits of both, 16-20 and 21 the same for the second; 0: neither.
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

// Reads the entropy-coded bits of one scan, a word ahead: stuffed zero bytes are dropped, a marker
// ends the data (zeros follow, as the standard's decoders do, and reading into them is noted).
class TBits
{
public:
    TBits(const std::uint8_t* data, std::size_t size, std::size_t at) : FData(data), FSize(size), FAt(at) {}

    // Enough bits ahead for one code and its value, refilled as they run short.
    void Need()
    {
        if (FCount < 32)
            Fill();
    }
    unsigned Peek(int n) const { return static_cast<unsigned>(FBuffer >> (64 - n)); }
    void Drop(int n)
    {
        FBuffer <<= n;
        FCount -= n;
    }
    int Bits(int n)
    {
        if (n == 0)
            return 0;
        const int v = static_cast<int>(Peek(n));
        Drop(n);
        return v;
    }
    // Passes over the AC coefficients of one block, which a DC decode does not need; false for
    // a code the table does not hold. The bits are kept in registers meanwhile.
    bool SkipAc(const THuffman& table)
    {
        const std::uint32_t* skips = table.Skip.data();
        std::uint64_t buffer = FBuffer;
        int count = FCount;
        for (int k = 1; k < 64;)
        {
            if (count < 32)
            {
                FBuffer = buffer;
                FCount = count;
                Fill();
                buffer = FBuffer;
                count = FCount;
            }
            const std::uint32_t skip = skips[buffer >> (64 - THuffman::SkipBits)];
            if (skip != 0)
            {
                int used = static_cast<int>(skip & 31);
                const bool end = (skip & (1u << 10)) != 0;
                if (!end)
                {
                    k += static_cast<int>((skip >> 5) & 31);
                    // The second only while the block goes on.
                    if (k < 64 && (skip >> 11) != 0)
                    {
                        used = static_cast<int>((skip >> 11) & 31);
                        if (skip & (1u << 21))
                            k = 64;
                        else
                            k += static_cast<int>((skip >> 16) & 31);
                    }
                }
                buffer <<= used;
                count -= used;
                if (end)
                    break;
                continue;
            }
            FBuffer = buffer;
            FCount = count;
            const int rs = Decode(table);
            if (rs < 0)
                return false;
            const int run = rs >> 4, size = rs & 15;
            Drop(size);
            buffer = FBuffer;
            count = FCount;
            if (size == 0 && run != 15)
                break;
            k += run + 1;
        }
        FBuffer = buffer;
        FCount = count;
        return true;
    }
    int Decode(const THuffman& table);
    // At a restart: the rest of the byte is dropped and the RSTn marker must follow.
    bool Restart()
    {
        FBuffer = 0;
        FCount = FPadding = 0;
        FMarker = false;
        if (FAt + 1 >= FSize || FData[FAt] != 0xFF || FData[FAt + 1] < 0xD0 || FData[FAt + 1] > 0xD7)
            return false;
        FAt += 2;
        return true;
    }
    // Whether a code was read beyond the scan's data: the zeros follow it, so some of them are
    // gone once fewer bits are left than were added.
    bool Overrun() const { return FPadding > FCount; }

private:
    void Fill()
    {
        // Most of the time the next eight bytes hold no 0xFF and are taken at once.
        if (!FMarker && FAt + 8 <= FSize)
        {
            std::uint64_t word = 0;
            std::memcpy(&word, FData + FAt, 8);
            if constexpr (std::endian::native == std::endian::little)
                word = __builtin_bswap64(word);
            const std::uint64_t inverse = ~word;
            if (((inverse - 0x0101010101010101u) & ~inverse & 0x8080808080808080u) == 0)
            {
                const int bytes = (64 - FCount) / 8;
                const int kept = FCount + 8 * bytes;
                FBuffer |= word >> FCount;
                if (kept < 64)
                    FBuffer &= ~(~std::uint64_t{0} >> kept);
                FCount = kept;
                FAt += static_cast<std::size_t>(bytes);
                return;
            }
        }
        while (FCount <= 56)
        {
            std::uint64_t byte = 0;
            if (!FMarker && FAt < FSize && FData[FAt] != 0xFF)
                byte = FData[FAt++];
            else if (!FMarker && FAt + 1 < FSize && FData[FAt + 1] == 0x00)
            {
                byte = 0xFF;
                FAt += 2;
            }
            else
            {
                FMarker = true;
                FPadding = std::min(FPadding + 8, 1 << 20);
            }
            FBuffer |= byte << (56 - FCount);
            FCount += 8;
        }
    }

    const std::uint8_t* FData;
    std::size_t FSize, FAt;
    std::uint64_t FBuffer = 0; // FCount bits, the next one highest
    int FCount = 0, FPadding = 0;
    bool FMarker = false;
};

// The next value of the table's code.
int TBits::Decode(const THuffman& table)
{
    if (const unsigned fast = table.Fast[Peek(THuffman::FastBits)])
    {
        Drop(static_cast<int>(fast >> 8));
        return static_cast<int>(fast & 0xFF);
    }
    const auto prefix = static_cast<std::int32_t>(Peek(16));
    for (int length = THuffman::FastBits + 1; length <= 16; ++length)
    {
        const std::int32_t code = prefix >> (16 - length);
        if (code <= table.MaxCode[static_cast<std::size_t>(length)])
        {
            Drop(length);
            return table
                .Values[static_cast<std::size_t>(table.ValPtr[static_cast<std::size_t>(length)] + code -
                                                 table.MinCode[static_cast<std::size_t>(length)]) &
                        0xFFu];
        }
    }
    return -1;
}

int Extend(int value, int size)
{
    return value < (1 << (size - 1)) ? value - (1 << size) + 1 : value;
}

// The AC table's look-up of whole coefficients, from its code counts.
void BuildSkip(THuffman& table, const std::array<int, 17>& counts)
{
    table.Skip.assign(std::size_t{1} << THuffman::SkipBits, 0);
    std::int32_t code = 0, k = 0;
    // Every prefix of SkipBits bits that holds a whole code and its value bits: first one...
    std::array<std::uint16_t, 1 << THuffman::SkipBits> single{};
    for (int l = 1; l <= THuffman::SkipBits; ++l, code <<= 1)
        for (int n = 0; n < counts[static_cast<std::size_t>(l)]; ++n, ++code, ++k)
        {
            const int value = table.Values[static_cast<std::size_t>(k)];
            const int run = value >> 4, size = value & 15;
            if (l + size > THuffman::SkipBits)
                continue;
            const bool end = size == 0 && run != 15;
            const auto entry =
                static_cast<std::uint16_t>((l + size) | ((run + 1) << 5) | (end ? 1 << 10 : 0));
            const int spare = THuffman::SkipBits - l;
            std::fill_n(single.begin() + (code << spare), 1 << spare, entry);
        }
    // ... then a second one where the bits after the first hold it whole too.
    for (std::size_t prefix = 0; prefix < single.size(); ++prefix)
    {
        std::uint32_t entry = single[prefix];
        const int first = static_cast<int>(entry & 31);
        if (entry != 0 && (entry & (1u << 10)) == 0)
        {
            const std::uint32_t second = single[(prefix << first) & (single.size() - 1)];
            const int both = first + static_cast<int>(second & 31);
            if (second != 0 && both <= THuffman::SkipBits)
                entry |= (static_cast<std::uint32_t>(both) << 11) | ((second & 0x7E0) << 11);
        }
        table.Skip[prefix] = entry;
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
    TBits bits(data, size, at);
    // Inlined into the loop over the blocks: the call alone costs a twentieth of the scan.
    const auto block = [&](TComponent & c, std::size_t k, int bx, int by) __attribute__((always_inline))
    {
        bits.Need();
        const int s = bits.Decode(header.DcTables[static_cast<std::size_t>(tables[k] >> 4)]);
        if (s < 0 || s > 11)
            return false;
        // Bounded, so that no damaged file overflows; real values stay far inside.
        c.Pred = std::clamp(c.Pred + (s ? Extend(bits.Bits(s), s) : 0), -32768, 32767);
        c.Dc[static_cast<std::size_t>(by) * static_cast<std::size_t>(c.BlocksWide) +
             static_cast<std::size_t>(bx)] =
            static_cast<std::int16_t>(std::clamp(c.Pred * (1 << al), -32768, 32767));
        return !header.Sequential || bits.SkipAc(header.AcTables[static_cast<std::size_t>(tables[k] & 3)]);
    };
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
            for (std::size_t k = 0; k < scan.size(); ++k)
            {
                TComponent& c = *scan[k];
                if (single)
                {
                    if (!block(c, k, mx, my))
                        return false;
                    continue;
                }
                for (int v = 0; v < c.V; ++v)
                    for (int h = 0; h < c.H; ++h)
                        if (!block(c, k, mx * c.H + h, my * c.V + v))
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
    for (int y = 0; y < height; ++y)
    {
        for (std::size_t k = 0; k < count; ++k)
        {
            const TComponent& c = header.Components[k];
            const int quant = header.DcQuant[static_cast<std::size_t>(c.Quant)];
            const std::int16_t* dc = c.Dc.data() + static_cast<std::size_t>(y * c.V / header.MaxV) *
                                                       static_cast<std::size_t>(c.BlocksWide);
            for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x)
                samples[k][x] = Clamp(((dc[columns[k][x]] * quant + 4) >> 3) + 128);
        }
        std::uint8_t* out = image.scanLine(y);
        if (grey)
        {
            std::copy(samples[0].begin(), samples[0].end(), out);
            continue;
        }
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x)
        {
            const int a = samples[0][x], b = samples[1][x], c = samples[2][x];
            int r = a, g = b, bl = c;
            if (colour)
            {
                // Full-range YCbCr as the JPEG file format defines it, in 16-bit fixed point.
                const int cb = b - 128, cr = c - 128;
                r = a + ((91881 * cr + 32768) >> 16);
                g = a + ((-22554 * cb - 46802 * cr + 32768) >> 16);
                bl = a + ((116130 * cb + 32768) >> 16);
            }
            out[4 * x] = Clamp(bl);
            out[4 * x + 1] = Clamp(g);
            out[4 * x + 2] = Clamp(r);
            out[4 * x + 3] = 0xFF;
        }
    }
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}
