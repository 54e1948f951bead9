/*
 * Turns a PNG of a common layout into rows of 8-bit blue, green, red and alpha, handed over from
 * the top down. The file is read forwards only through one TChunks, which fixes the order of the
 * steps: the header, the chunks up to the first IDAT, then the image data as TImageData inflates
 * it. Each row is inflated, unfiltered against the row above and converted by ToBgra. Damage
 * throws, while a valid layout not handled here returns false before the handler is called.
 */
#include "graphics/PngPlainRows.h"

#include "utils/TSequentialReader.h"

#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

std::uint32_t BigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::runtime_error Damaged(const char* why)
{
    return std::runtime_error(why);
}

// The file's chunks front to back, each checked against its CRC.
class TChunks
{
public:
    explicit TChunks(TByteSource& file) : FReader(file, 8) {}

    // The next chunk's type (its length in Left()); false at the end of the file.
    bool Next(char (&type)[5])
    {
        std::uint8_t head[8];
        if (FReader.Read(head, sizeof head) != sizeof head)
            return false;
        FLeft = BigEndian32(head);
        // The PNG format caps a chunk's length at 2^31 - 1.
        if (FLeft > 0x7FFFFFFFu)
            throw Damaged("The PNG image declares a chunk larger than the file");
        std::memcpy(type, head + 4, 4);
        type[4] = 0;
        // A PNG chunk's CRC covers its type and data but not its length, so it starts from the
        // type's four bytes here and Read() carries it on.
        FCrc = crc32(0, head + 4, 4);
        return true;
    }
    std::uint32_t Left() const { return FLeft; }
    // Up to `count` bytes of the chunk's data.
    std::size_t Read(std::uint8_t* out, std::size_t count)
    {
        // Limited to what is left of the chunk, so the CRC and the next chunk's header are never
        // handed out as data.
        const std::size_t n = FReader.Read(out, std::min<std::size_t>(count, FLeft));
        // Nothing read while the chunk still owes bytes means the file has ended; at the end of a
        // chunk, zero is an ordinary answer.
        if (n == 0 && FLeft > 0)
            throw Damaged("The file ends before the picture does");
        FCrc = crc32(FCrc, out, static_cast<uInt>(n));
        FLeft -= static_cast<std::uint32_t>(n);
        return n;
    }
    // The rest of the chunk, then its CRC: whether it matches.
    bool End()
    {
        // Skipped bytes still go through Read(), because the CRC has to cover them too.
        std::uint8_t skip[4096];
        while (FLeft > 0)
            Read(skip, sizeof skip);
        std::uint8_t crc[4];
        if (FReader.Read(crc, sizeof crc) != sizeof crc)
            throw Damaged("The file ends before the picture does");
        return BigEndian32(crc) == FCrc;
    }

private:
    TSequentialReader FReader;
    std::uint32_t FLeft = 0;
    uLong FCrc = 0;
};

// PNG marks a chunk as ancillary by a lower-case first letter, which is bit 0x20 in ASCII: tRNS
// may be skipped, PLTE may not.
bool Critical(const char* type)
{
    return (type[0] & 0x20) == 0;
}

// The fields the decode needs; Plain tells whether the layout is one this decoder takes.
struct THeader
{
    std::uint32_t Width = 0, Height = 0;
    int Depth = 0, Colour = 0;
    bool Plain = false;
};

// Tells two refusals apart: a header that breaks the format throws, while a valid one of another
// layout, such as an interlaced file or one with 4-bit samples, only leaves Plain false so that
// the caller can use another decoder.
THeader ReadHeader(TChunks& chunks)
{
    char type[5];
    std::uint8_t h[13];
    if (!chunks.Next(type) || std::strcmp(type, "IHDR") != 0 || chunks.Left() != sizeof h ||
        chunks.Read(h, sizeof h) != sizeof h || !chunks.End())
        throw Damaged("The PNG image has no valid header");
    // The 13 bytes are width, height, depth and colour type, then compression, filter and
    // interlace method in h[10] to h[12].
    THeader header{BigEndian32(h), BigEndian32(h + 4), h[8], h[9], false};
    if (header.Width == 0 || header.Height == 0 || header.Width > 0x7FFFFFFFu ||
        header.Height > 0x7FFFFFFFu || h[10] != 0 || h[11] != 0 || h[12] > 1)
        throw Damaged("The PNG image has no valid header");
    // A palette index has at most 8 bits in PNG, so 16 bits with colour type 3 is not taken.
    const bool eightOrSixteen = header.Depth == 8 || (header.Depth == 16 && header.Colour != 3);
    const bool colour = header.Colour == 0 || header.Colour == 2 || header.Colour == 3 ||
                        header.Colour == 4 || header.Colour == 6;
    header.Plain = h[12] == 0 && eightOrSixteen && colour;
    return header;
}

// Samples per pixel. Grey (0) and palette indices (3) both have one; type 4 is grey with alpha.
int Channels(int colour)
{
    switch (colour)
    {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

// libpng's rounding of a 16-bit sample to 8 bits (png_set_scale_16).
std::uint8_t Scaled(const std::uint8_t* p)
{
    // Rounds to the nearest instead of dropping the low byte: for 0x12FF, (255 - 18 + 128) * 65535
    // >> 24 is 1, giving 0x13. The correction can also be negative: 0xFF00 gives -1 and so 0xFE.
    // Hence the signed arithmetic.
    const std::int32_t high = p[0];
    return static_cast<std::uint8_t>(high + (((std::int32_t{p[1]} - high + 128) * 65535) >> 24));
}

// Reverses a filter that predicts from the pixel to the left (a), above (b) and above left (c),
// pixel by pixel with the neighbours kept in registers: through memory, each byte would wait for
// the one stored a pixel before.
template <std::size_t Bpp, class TPredict>
void UnfilterBy(std::uint8_t* row, const std::uint8_t* prior, std::size_t size, TPredict predict)
{
    // PNG takes the pixels left of the row's start as zero. The size must be a whole number of
    // pixels, since the loop steps by Bpp and touches Bpp bytes each time.
    std::array<int, Bpp> left{}, aboveLeft{};
    for (std::size_t i = 0; i < size; i += Bpp)
#pragma GCC unroll 8
        for (std::size_t k = 0; k < Bpp; ++k)
        {
            const int above = prior[i + k];
            // Wraps to a byte, as the filters are defined modulo 256: 200 + 100 is stored as 44.
            // The wrapped value is also what the next pixel must see as its left neighbour.
            const int value = (row[i + k] + predict(left[k], above, aboveLeft[k])) & 0xFF;
            row[i + k] = static_cast<std::uint8_t>(value);
            left[k] = value;
            aboveLeft[k] = above;
        }
}

// Handles Sub (1), Average (3) and Paeth (4) only; Unfilter() deals with the other numbers first,
// because the default here would take any of them for Paeth. The predictors work on int, so that
// Average keeps the ninth bit of a + b: 200 and 100 give 150.
template <std::size_t Bpp>
void UnfilterAs(int filter, std::uint8_t* row, const std::uint8_t* prior, std::size_t size)
{
    switch (filter)
    {
    case 1:
        UnfilterBy<Bpp>(row, prior, size, [](int a, int, int) { return a; });
        return;
    case 3:
        UnfilterBy<Bpp>(row, prior, size, [](int a, int b, int) { return (a + b) >> 1; });
        return;
    default:
        UnfilterBy<Bpp>(row, prior, size, [](int a, int b, int c) {
            // The distances of a + b - c from a, b and c, simplified. With a = 10, b = 20, c = 12
            // they are 8, 2 and 6, so b is chosen. Ties must go to a, then b, then c, or the row
            // differs from what the encoder predicted.
            const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
            return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        });
        return;
    }
}

// Reverses the row's filter in place; `prior` is the row above (zeros above the first).
void Unfilter(int filter, std::uint8_t* row, const std::uint8_t* prior, std::size_t size, std::size_t bpp)
{
    if (filter == 0)
        return;
    // Up needs only the row above, so it runs byte by byte whatever the pixel size.
    if (filter == 2)
    {
        for (std::size_t i = 0; i < size; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + prior[i]);
        return;
    }
    // Has to come before the switch: UnfilterAs would treat a filter of 5 as Paeth.
    if (filter > 4)
        throw Damaged("The PNG image has a row of an unknown filter");
    // Bytes per pixel, from 1 for 8-bit grey or palette to 8 for 16-bit colour with alpha. The
    // layouts ReadHeader lets through give no other sizes, so the default is 8.
    switch (bpp)
    {
    case 1:
        return UnfilterAs<1>(filter, row, prior, size);
    case 2:
        return UnfilterAs<2>(filter, row, prior, size);
    case 3:
        return UnfilterAs<3>(filter, row, prior, size);
    case 4:
        return UnfilterAs<4>(filter, row, prior, size);
    case 6:
        return UnfilterAs<6>(filter, row, prior, size);
    default:
        return UnfilterAs<8>(filter, row, prior, size);
    }
}

// How the samples become blue, green, red and alpha.
struct TLayout
{
    int Colour = 0, Depth = 8;
    std::array<std::array<std::uint8_t, 4>, 256> Palette{}; // blue, green, red, alpha
    bool Keyed = false;
    std::array<std::uint16_t, 3> Key{}; // the transparent colour (grey in the first)
};

// Writes four bytes for each pixel, so `out` must hold 4 * width. `in` is the unfiltered row
// without its filter byte.
void ToBgra(const TLayout& layout, const std::uint8_t* in, std::uint8_t* out, std::size_t width)
{
    // Photos first: 8-bit colour without a key.
    if (layout.Depth == 8 && !layout.Keyed && (layout.Colour == 2 || layout.Colour == 6))
    {
        const bool alpha = layout.Colour == 6;
        const std::size_t step = alpha ? 4 : 3;
        for (std::size_t x = 0; x < width; ++x, in += step, out += 4)
        {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = alpha ? in[3] : 0xFF;
        }
        return;
    }
    const std::size_t step = static_cast<std::size_t>(Channels(layout.Colour) * layout.Depth / 8);
    const bool wide = layout.Depth == 16;
    const auto sample = [wide](const std::uint8_t* p) { return wide ? Scaled(p) : p[0]; };
    // The key is compared with the sample as stored, not as scaled: many 16-bit values round to
    // the same byte, and only the exact one is transparent.
    const auto raw = [wide](const std::uint8_t* p) {
        return wide ? static_cast<std::uint16_t>((p[0] << 8) | p[1]) : std::uint16_t{p[0]};
    };
    const std::size_t next = wide ? 2 : 1; // the next sample
    for (std::size_t x = 0; x < width; ++x, in += step, out += 4)
        switch (layout.Colour)
        {
        case 0: {
            const std::uint8_t v = sample(in);
            out[0] = out[1] = out[2] = v;
            out[3] = layout.Keyed && raw(in) == layout.Key[0] ? 0 : 0xFF;
            break;
        }
        case 2:
            out[0] = sample(in + 2 * next);
            out[1] = sample(in + next);
            out[2] = sample(in);
            out[3] = layout.Keyed && raw(in) == layout.Key[0] && raw(in + next) == layout.Key[1] &&
                             raw(in + 2 * next) == layout.Key[2]
                         ? 0
                         : 0xFF;
            break;
        case 3:
            // The table has an entry for each possible byte, so no index needs a check; one past
            // the file's palette gives the opaque black that ReadLayout fills in beforehand.
            std::memcpy(out, layout.Palette[in[0]].data(), 4);
            break;
        case 4:
            out[0] = out[1] = out[2] = sample(in);
            out[3] = sample(in + next);
            break;
        default:
            out[0] = sample(in + 2 * next);
            out[1] = sample(in + next);
            out[2] = sample(in);
            out[3] = sample(in + 3 * next);
            break;
        }
}

// The palette and transparency chunks before the image data; the image data's chunk is next.
TLayout ReadLayout(TChunks& chunks, const THeader& header)
{
    TLayout layout;
    layout.Colour = header.Colour;
    layout.Depth = header.Depth;
    // Opaque black, for indices beyond the colours the file's palette defines.
    for (auto& entry : layout.Palette)
        entry = {0, 0, 0, 0xFF};
    bool palette = false;
    char type[5];
    for (;;)
    {
        if (!chunks.Next(type))
            throw Damaged("The PNG image has no image data");
        // Leaves with this chunk's header read and its data untouched, which is where TImageData
        // starts.
        if (std::strcmp(type, "IDAT") == 0)
            break;
        if (std::strcmp(type, "IEND") == 0)
            throw Damaged("The PNG image has no image data");
        // Room for the largest palette, 256 colours of three bytes; the transparency chunk is held
        // to 256 bytes below.
        std::uint8_t data[3 * 256];
        if (std::strcmp(type, "PLTE") == 0)
        {
            const std::uint32_t length = chunks.Left();
            if (length % 3 != 0 || length == 0 || length > sizeof data)
                throw Damaged("The PNG image has an invalid palette");
            chunks.Read(data, length);
            if (!chunks.End())
                throw Damaged("The PNG image's palette is damaged (CRC error)");
            // Stored red first in the file and turned to blue first here, so that ToBgra can copy
            // an entry whole.
            for (std::uint32_t i = 0; i < length / 3; ++i)
                layout.Palette[i] = {data[3 * i + 2], data[3 * i + 1], data[3 * i], 0xFF};
            palette = true;
            continue;
        }
        // A longer one is not read into the buffer; it falls through and is skipped like other
        // ancillary chunks.
        if (std::strcmp(type, "tRNS") == 0 && chunks.Left() <= 256)
        {
            const std::uint32_t length = chunks.Left();
            chunks.Read(data, length);
            // A damaged ancillary chunk is left out, as libpng leaves it out.
            if (!chunks.End())
                continue;
            // A palette's transparency may be shorter than the palette: the entries after it keep
            // their alpha of 0xFF.
            if (header.Colour == 3)
                for (std::uint32_t i = 0; i < length; ++i)
                    layout.Palette[i][3] = data[i];
            else if ((header.Colour == 0 && length == 2) || (header.Colour == 2 && length == 6))
            {
                layout.Keyed = true;
                for (std::uint32_t i = 0; i < length / 2; ++i)
                    layout.Key[i] = static_cast<std::uint16_t>((data[2 * i] << 8) | data[2 * i + 1]);
                // An 8-bit sample is compared with the key's low byte, as libpng compares it.
                if (header.Depth == 8)
                    for (auto& k : layout.Key)
                        k &= 0xFF;
            }
            continue;
        }
        // A critical chunk changes how the picture must be read, so it cannot be passed over as an
        // ancillary one can.
        if (Critical(type))
            throw Damaged("The PNG image has an unknown critical chunk");
        // The result does not matter, as nothing of the chunk is used; the call moves the reader
        // on to the next chunk.
        chunks.End();
    }
    if (header.Colour == 3 && !palette)
        throw Damaged("The PNG image has no palette");
    return layout;
}

// The image data's chunks as one stream of deflated bytes.
class TImageData
{
public:
    // The chunks must stand at the start of the first IDAT's data. The two zlib header bytes are
    // read one at a time because a chunk may end between them. An example is 0x78 0x9C: the low
    // four bits are 8 for deflate, the high four are 7 for a 32 KB window, and 0x789C is 996 * 31.
    // A preset dictionary (bit 0x20) is refused, as PNG does not allow one.
    explicit TImageData(TChunks& chunks) : FChunks(chunks), FState(std::make_unique<inflate_state>())
    {
        isal_inflate_init(FState.get());
        FState->crc_flag = ISAL_DEFLATE; // the zlib wrapper is read here, its checksum left out
        std::uint8_t wrapper[2];
        if (Input(wrapper, 1) != 1 || Input(wrapper + 1, 1) != 1 || (wrapper[0] & 0x0F) != 8 ||
            (wrapper[0] >> 4) > 7 || ((wrapper[0] << 8) | wrapper[1]) % 31 != 0 || (wrapper[1] & 0x20) != 0)
            throw Damaged("The PNG image's data is not a zlib stream");
    }

    // Fills `out` with the next `size` bytes of the picture.
    void Inflate(std::uint8_t* out, std::size_t size)
    {
        // Only the output is set for each call; input not yet used stays in the state and in
        // FBuffer, and the next row continues from it.
        FState->next_out = out;
        FState->avail_out = static_cast<std::uint32_t>(size);
        while (FState->avail_out > 0)
        {
            bool more = true;
            if (FState->avail_in == 0)
            {
                const std::size_t got = Input(FBuffer.data(), FBuffer.size());
                FState->next_in = FBuffer.data();
                FState->avail_in = static_cast<std::uint32_t>(got);
                more = got > 0;
            }
            // The inflate may still hold output of the input it has read.
            const std::uint32_t before = FState->avail_out;
            if (isal_inflate(FState.get()) < 0)
                throw Damaged("The PNG image's data is damaged");
            // A round without output is normal while more input can come. With no input left or
            // the stream finished it would repeat forever, so it ends the decode.
            if (FState->avail_out == before && (!more || FState->block_state == ISAL_BLOCK_FINISH))
                throw Damaged("The PNG image has too little image data");
        }
    }

private:
    // Up to `count` bytes of the image data, across its chunks.
    std::size_t Input(std::uint8_t* out, std::size_t count)
    {
        // A loop rather than a single test, because an IDAT chunk may be empty. A chunk's CRC is
        // checked when the data after it is asked for, so its bytes may have been inflated by
        // then.
        while (FChunks.Left() == 0)
        {
            if (FEnded)
                return 0;
            if (!FChunks.End())
                throw Damaged("The PNG image's data is damaged (CRC error)");
            char type[5];
            if (!FChunks.Next(type) || std::strcmp(type, "IDAT") != 0)
            {
                FEnded = true;
                return 0;
            }
        }
        return FChunks.Read(out, count);
    }

    // Shared with the caller, not owned: nothing else may read from the chunks during the decode.
    TChunks& FChunks;
    std::unique_ptr<inflate_state> FState;
    std::array<std::uint8_t, 64 << 10> FBuffer{};
    bool FEnded = false;
};

} // namespace

// Calls Cover, where it is set, then Begin, then Row once for each row from 0 up. Damage further
// down the file throws after the rows above it have been handed over, so a handler must cope with
// an unfinished picture.
bool DecodePlainPngRows(TByteSource& file, const TRowsHandler& handler)
{
    TChunks chunks(file);
    const THeader header = ReadHeader(chunks);
    if (!header.Plain)
        return false;
    const TLayout layout = ReadLayout(chunks, header);
    // ReadHeader has capped both sides at 0x7FFFFFFF, so they fit an int.
    const QSize own(static_cast<int>(header.Width), static_cast<int>(header.Height));
    if (handler.Cover)
        handler.Cover(own);
    if (!handler.Begin(own))
        throw std::bad_alloc();
    // Plain layouts have whole bytes per pixel: 16-bit colour is 3 * 16 / 8 = 6, so a row 100 wide
    // has 600 bytes after its filter byte.
    const std::size_t bpp = static_cast<std::size_t>(Channels(header.Colour) * header.Depth / 8);
    const std::size_t size = bpp * header.Width;
    // The filter byte, then the samples; the row above beside it.
    TBytes row(size + 1), prior(size + 1), bgra(std::size_t{header.Width} * 4);
    // On the heap, as the object carries a 64 KB input buffer.
    const auto image = std::make_unique<TImageData>(chunks);
    for (std::uint32_t y = 0; y < header.Height; ++y)
    {
        image->Inflate(row.data(), row.size());
        Unfilter(row[0], row.data() + 1, prior.data() + 1, size, bpp);
        ToBgra(layout, row.data() + 1, bgra.data(), header.Width);
        handler.Row(static_cast<int>(y), bgra.data());
        // The unfiltered row becomes the next one's row above, without a copy; the old buffer is
        // overwritten whole by the next Inflate. For the first row `prior` is still zeros, as the
        // filters require.
        row.swap(prior);
    }
    return true;
}
