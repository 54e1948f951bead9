#include "graphics/TJpegDcDecoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// One Huffman table as the standard decodes it, code length by code length.
struct THuffman
{
    std::array<std::int32_t, 18> MaxCode{};
    std::array<std::int32_t, 17> MinCode{};
    std::array<std::int32_t, 17> ValPtr{};
    std::array<std::uint8_t, 256> Values{};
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

// The parts of a progressive JPEG that its DC coefficients need.
struct THeader
{
    int Width = 0, Height = 0, MaxH = 1, MaxV = 1;
    std::vector<TComponent> Components;
    std::array<int, 4> DcQuant{};
    std::array<THuffman, 4> DcTables;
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

// Reads the entropy-coded bits of one scan: stuffed zero bytes are dropped, a marker ends the
// data (zeros follow, as the standard's decoders do).
class TBits
{
public:
    TBits(const std::uint8_t* data, std::size_t size, std::size_t at) : FData(data), FSize(size), FAt(at) {}

    int Bit()
    {
        if (FCount == 0)
        {
            FByte = 0;
            if (FAt < FSize && !FMarker)
            {
                if (FData[FAt] == 0xFF)
                {
                    if (FAt + 1 < FSize && FData[FAt + 1] == 0x00)
                    {
                        FByte = 0xFF;
                        FAt += 2;
                    }
                    else
                        FMarker = true;
                }
                else
                    FByte = FData[FAt++];
            }
            else
                FMarker = true;
            FCount = 8;
        }
        --FCount;
        return (FByte >> FCount) & 1;
    }
    int Bits(int n)
    {
        int v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 1) | Bit();
        return v;
    }
    // At a restart: the rest of the byte is dropped and the RSTn marker must follow.
    bool Restart()
    {
        FCount = 0;
        FMarker = false;
        if (FAt + 1 >= FSize || FData[FAt] != 0xFF || FData[FAt + 1] < 0xD0 || FData[FAt + 1] > 0xD7)
            return false;
        FAt += 2;
        return true;
    }
    bool HitMarker() const { return FMarker; }

private:
    const std::uint8_t* FData;
    std::size_t FSize, FAt;
    int FByte = 0, FCount = 0;
    bool FMarker = false;
};

int Decode(TBits& bits, const THuffman& table)
{
    std::int32_t code = bits.Bit();
    for (int length = 1; length <= 16; ++length)
    {
        if (code <= table.MaxCode[static_cast<std::size_t>(length)])
            return table
                .Values[static_cast<std::size_t>(table.ValPtr[static_cast<std::size_t>(length)] + code -
                                                 table.MinCode[static_cast<std::size_t>(length)]) &
                        0xFFu];
        code = (code << 1) | bits.Bit();
    }
    return -1;
}

int Extend(int value, int size)
{
    return value < (1 << (size - 1)) ? value - (1 << size) + 1 : value;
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
        if (kind == 0)
        {
            THuffman& table = header.DcTables[static_cast<std::size_t>(id)];
            table = THuffman{};
            std::copy(p + at + 17, p + at + 17 + total, table.Values.begin());
            std::int32_t code = 0, k = 0;
            for (std::size_t l = 1; l <= 16; ++l)
            {
                table.ValPtr[l] = k;
                table.MinCode[l] = code;
                code += counts[l];
                k += counts[l];
                table.MaxCode[l] = counts[l] ? code - 1 : -1;
                code <<= 1;
            }
            table.MaxCode[17] = 0x7FFFFFFF;
            table.Defined = true;
        }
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

// The DC differences of one first DC scan, into each component's plane.
bool ReadDcScan(const std::uint8_t* data, std::size_t size, std::size_t at, THeader& header,
                const std::vector<TComponent*>& scan, int tables[4], int al)
{
    TBits bits(data, size, at);
    const auto block = [&](TComponent& c, const THuffman& table, int bx, int by) {
        const int s = Decode(bits, table);
        if (s < 0 || s > 11)
            return false;
        // Bounded, so that no damaged file overflows; real values stay far inside.
        c.Pred = std::clamp(c.Pred + (s ? Extend(bits.Bits(s), s) : 0), -32768, 32767);
        c.Dc[static_cast<std::size_t>(by) * static_cast<std::size_t>(c.BlocksWide) +
             static_cast<std::size_t>(bx)] =
            static_cast<std::int16_t>(std::clamp(c.Pred * (1 << al), -32768, 32767));
        return true;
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
                const THuffman& table = header.DcTables[static_cast<std::size_t>(tables[k])];
                if (single)
                {
                    if (!block(c, table, mx, my))
                        return false;
                    continue;
                }
                for (int v = 0; v < c.V; ++v)
                    for (int h = 0; h < c.H; ++h)
                        if (!block(c, table, mx * c.H + h, my * c.V + v))
                            return false;
            }
        }
    // Data cut short reads as zeros, which the standard's decoders take with a warning.
    return !bits.HitMarker();
}

std::uint8_t Clamp(int v)
{
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// Each component's DC planes read from the file up to the scan that completes them; false for
// any file that is not a progressive JPEG of one or three components, or that is damaged.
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
        if (code == 0xC2)
        {
            if (frame || !ReadFrame(p, n, header))
                return false;
            frame = true;
            if (headerOnly)
                return true;
        }
        else if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8)
            return false; // not progressive with Huffman codes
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
                tables[k] = p[2 + 2 * k] >> 4;
            }
            const std::uint8_t* tail = p + 1 + 2 * count;
            const int ss = tail[0], se = tail[1], ah = tail[2] >> 4, al = tail[2] & 15;
            at += 2 + length;
            if (ss != 0 || se != 0 || ah != 0)
                continue; // detail or refinement: not needed
            if (static_cast<int>(scan.size()) != count || count > 4 || al > 13)
                return false;
            for (int k = 0; k < count; ++k)
            {
                if (!header.DcTables[static_cast<std::size_t>(tables[k] & 3)].Defined)
                    return false;
                tables[k] &= 3;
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

// One pixel per block, as the standard's one-by-one inverse DCT makes it from the DC alone.
int BlockValue(const TComponent& c, int quant, int x, int y, const THeader& header)
{
    const int bx = x * c.H / header.MaxH, by = y * c.V / header.MaxV;
    const int dc = c.Dc[static_cast<std::size_t>(by) * static_cast<std::size_t>(c.BlocksWide) +
                        static_cast<std::size_t>(bx)] *
                   quant;
    return ((dc + 4) >> 3) + 128;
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
    const auto& comps = header.Components;
    const auto quant = [&header](const TComponent& c) {
        return header.DcQuant[static_cast<std::size_t>(c.Quant)];
    };
    for (int y = 0; y < height; ++y)
    {
        std::uint8_t* out = image.scanLine(y);
        for (int x = 0; x < width; ++x)
        {
            if (grey)
            {
                out[x] = Clamp(BlockValue(comps[0], quant(comps[0]), x, y, header));
                continue;
            }
            const int a = BlockValue(comps[0], quant(comps[0]), x, y, header);
            const int b = BlockValue(comps[1], quant(comps[1]), x, y, header);
            const int c = BlockValue(comps[2], quant(comps[2]), x, y, header);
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
