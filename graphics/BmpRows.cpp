/*
 * Decodes a bitmap file into rows of blue, green, red and alpha bytes, handed to the caller from
 * the top of the picture down. Each of the three entry points reads and checks the header anew, so
 * they share no state and may be called in any order. ParseHeader refuses whatever the later steps
 * could not index or size, and the row code relies on those checks instead of repeating them.
 * Uncompressed pixels then go block by block through ExpandRow, while run-length data is first
 * unrolled by ExpandRuns into a whole picture of palette indices.
 */
#include "graphics/BmpRows.h"

#include "graphics/TPictureLoader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// How much of the pixel data a decode reads at a time.
constexpr std::size_t BlockBytes = 256 << 10;

constexpr std::size_t FileHeaderBytes = 14;
// The values are those stored in the file, so they must not be renumbered. Any other value fails
// the depth check in ParseHeader.
enum TCompression : std::uint32_t
{
    Rgb = 0,
    Rle8 = 1,
    Rle4 = 2,
    BitFields = 3,
    AlphaBitFields = 6,
};

std::runtime_error Fault(const char* what)
{
    return std::runtime_error(what);
}

// A bit field of a pixel, widened to 8 bits by repeating its bits.
struct TField
{
    std::uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;

    explicit TField(std::uint32_t mask = 0) : Mask(mask)
    {
        // An empty mask keeps Shift at 0: countr_zero would give 32, and shifting a 32-bit value
        // by that much is undefined.
        if (mask == 0)
            return;
        Shift = std::countr_zero(mask);
        Bits = std::popcount(mask);
    }
    // A channel with no mask reads as 255. Fields of 8 bits or more keep their top 8 bits, so 1023
    // of a 10-bit field gives 1023 >> 2 = 255. Narrower ones are scaled with rounding: 16 of a
    // 5-bit field gives (16 * 255 + 15) / 31 = 132, and 31 gives 255.
    std::uint8_t Of(std::uint32_t pixel) const
    {
        if (Bits == 0)
            return 0xFF;
        const std::uint32_t value = (pixel & Mask) >> Shift;
        if (Bits >= 8)
            return static_cast<std::uint8_t>(value >> (Bits - 8));
        const std::uint32_t max = (std::uint32_t{1} << Bits) - 1;
        return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
    }
};

// What the rest of the decode needs of the headers. Once ParseHeader returns it, both sides are
// between 1 and MaxSide, Stride is at least 4 and PixelsAt is not past the end of the file, so
// dividing by the one and subtracting the other need no further check.
struct THeader
{
    // 64 bits wide, so that negating the lowest 32-bit height cannot overflow. The height's sign
    // is moved to TopDown.
    std::int64_t Width = 0, Height = 0;
    bool TopDown = false;
    int Bits = 0;
    std::uint32_t Compression = Rgb;
    TField Red, Green, Blue, Alpha;
    bool HasAlpha = false;
    // Holds 2^Bits entries for depths up to 8, however few the file stores, so every index a pixel
    // can form is valid.
    std::vector<std::array<std::uint8_t, 4>> Palette; // blue, green, red, 0xFF
    std::size_t PixelsAt = 0;
    // Bytes from one file row to the next, padding included; unused for run-length data.
    std::size_t Stride = 0;
};

// Little-endian, put together byte by byte, so the pointer needs no alignment. The caller makes
// sure the bytes are there.
std::uint32_t U16(const unsigned char* p)
{
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8);
}

std::uint32_t U32(const unsigned char* p)
{
    return U16(p) | (U16(p + 2) << 16);
}

// The header from the file's first `size` bytes (its headers, masks and palette), of a file of
// `fileSize` bytes.
THeader ParseHeader(const unsigned char* bytes, std::size_t size, std::uint64_t fileSize)
{
    // 26 bytes cover the file header and the smallest info header, so the reads of the pixel
    // offset at 10 and the header size at 14 stay in bounds.
    if (size < FileHeaderBytes + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        throw Fault("Not a bitmap file");
    const std::size_t infoBytes = U32(bytes + FileHeaderBytes);
    const unsigned char* info = bytes + FileHeaderBytes;
    // From here on, any field lying within infoBytes can be read without checking size again.
    if (infoBytes < 12 || infoBytes > size - FileHeaderBytes)
        throw Fault("The bitmap's header is cut short");
    THeader h;
    std::uint32_t planes = 0, colours = 0;
    if (infoBytes == 12)
    {
        h.Width = U16(info + 4);
        h.Height = static_cast<std::int16_t>(U16(info + 6));
        planes = U16(info + 8);
        h.Bits = static_cast<int>(U16(info + 10));
    }
    else
    {
        if (infoBytes < 16)
            throw Fault("The bitmap's header has an unknown size");
        h.Width = static_cast<std::int32_t>(U32(info + 4));
        h.Height = static_cast<std::int32_t>(U32(info + 8));
        planes = U16(info + 12);
        h.Bits = static_cast<int>(U16(info + 14));
        // Fields a shorter header does not reach take their defaults: no compression, and a full
        // palette.
        h.Compression = infoBytes >= 20 ? U32(info + 16) : Rgb;
        colours = infoBytes >= 36 ? U32(info + 32) : 0;
        // OS/2's 64-byte header numbers its Huffman and 24-bit RLE schemes 3 and 4.
        if (infoBytes == 64 && h.Compression >= BitFields)
            throw Fault("The bitmap's compression is not supported");
    }
    if (planes != 1)
        throw Fault("The bitmap's header is damaged");
    h.TopDown = h.Height < 0;
    h.Height = std::abs(h.Height);
    if (h.Width <= 0 || h.Height <= 0 || h.Width > TPictureLoader::MaxSide ||
        h.Height > TPictureLoader::MaxSide)
        throw Fault("The bitmap has no valid size");

    const bool fields = h.Compression == BitFields || h.Compression == AlphaBitFields;
    const bool depthFits =
        (h.Compression == Rgb && (h.Bits == 1 || h.Bits == 2 || h.Bits == 4 || h.Bits == 8 || h.Bits == 16 ||
                                  h.Bits == 24 || h.Bits == 32)) ||
        (h.Compression == Rle8 && h.Bits == 8) || (h.Compression == Rle4 && h.Bits == 4) ||
        (fields && (h.Bits == 16 || h.Bits == 32));
    // Run-length files must be bottom-up, since ExpandRuns counts its rows from the bottom.
    if (!depthFits || (h.Compression == Rle8 || h.Compression == Rle4 ? h.TopDown : false))
        throw Fault("The bitmap's compression or depth is not supported");

    // Moves past each part as it is read: the info header, then any masks after it, then the
    // palette. It ends where the pixels can start at the earliest.
    std::size_t at = FileHeaderBytes + infoBytes;
    if (fields)
    {
        // Masks inside a header of 52 bytes or more, else right after it.
        const std::size_t count = h.Compression == AlphaBitFields ? 4 : 3;
        const unsigned char* masks = info + 40;
        if (infoBytes < 40 + 4 * count)
        {
            if (infoBytes != 40 || size - at < 4 * count)
                throw Fault("The bitmap's colour masks are cut short");
            masks = bytes + at;
            at += 4 * count;
        }
        h.Red = TField(U32(masks));
        h.Green = TField(U32(masks + 4));
        h.Blue = TField(U32(masks + 8));
        if (count == 4 || infoBytes >= 56)
            h.Alpha = TField(U32(masks + 12));
        h.HasAlpha = h.Alpha.Mask != 0;
    }
    else if (h.Bits == 16)
    {
        // Without masks, 16-bit pixels have five bits a channel and the top bit is ignored.
        h.Red = TField(0x7C00);
        h.Green = TField(0x03E0);
        h.Blue = TField(0x001F);
    }
    else if (h.Bits >= 24)
    {
        // Alpha stays unset, so the fourth byte of a plain 32-bit pixel is ignored and the output
        // is opaque.
        h.Red = TField(0xFF0000);
        h.Green = TField(0x00FF00);
        h.Blue = TField(0x0000FF);
    }
    if (h.Bits <= 8)
    {
        const std::size_t entry = infoBytes == 12 ? 3 : 4;
        const std::size_t most = std::size_t{1} << h.Bits;
        std::size_t count = colours == 0 ? most : std::min<std::size_t>(colours, most);
        // Pixels that start sooner leave room for fewer colours (sparse OS/2 palettes).
        const std::size_t offset = U32(bytes + 10);
        // With a 40-byte header the palette starts at 54; if the pixels start at 118, an 8-bit
        // file has room for (118 - 54) / 4 = 16 colours, not 256.
        if (offset > at && offset < fileSize)
            count = std::min(count, (offset - at) / entry);
        if (size - at < count * entry)
            throw Fault("The bitmap's palette is cut short");
        for (std::size_t i = 0; i < count; ++i, at += entry)
            h.Palette.push_back({bytes[at], bytes[at + 1], bytes[at + 2], 0xFF});
        // Missing colours become opaque black, which keeps pixels with an index beyond the stored
        // palette within the vector.
        h.Palette.resize(most, {0, 0, 0, 0xFF});
    }
    const std::size_t offset = U32(bytes + 10);
    // An offset that points into the headers or past the file is replaced by the end of the
    // headers.
    h.PixelsAt = offset >= at && offset < fileSize ? offset : at;
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 =
    // 16 bytes.
    h.Stride = static_cast<std::size_t>((h.Width * h.Bits + 31) / 32 * 4);
    return h;
}

// Headers of more than this are no bitmap's (the largest known is 124 bytes).
constexpr std::size_t MaxInfoBytes = 4096;

// Reads just enough to learn the info header's size, then everything ParseHeader may look at: that
// header, up to four masks (16 bytes) and 256 colours of four bytes (1024). The size is capped
// before it is used to allocate.
THeader ReadHeader(TByteSource& file)
{
    unsigned char start[FileHeaderBytes + 4] = {};
    const std::size_t got = file.ReadAt(0, start, sizeof start);
    const std::size_t infoBytes = got == sizeof start ? U32(start + FileHeaderBytes) : 0;
    if (infoBytes > MaxInfoBytes)
        throw Fault("The bitmap's header has an unknown size");
    // The headers, bit masks and the largest palette.
    std::vector<unsigned char> prefix(static_cast<std::size_t>(
        std::min<std::uint64_t>(file.Size(), FileHeaderBytes + infoBytes + 16 + 1024)));
    // Shrunk to what was really read, because ParseHeader bounds its reads by this size.
    prefix.resize(file.ReadAt(0, prefix.data(), prefix.size()));
    return ParseHeader(prefix.data(), prefix.size(), file.Size());
}

// One file row of uncompressed pixels as blue, green, red, alpha.
void ExpandRow(const THeader& h, const unsigned char* in, std::uint8_t* out)
{
    const auto width = static_cast<std::size_t>(h.Width);
    if (h.Bits <= 8)
    {
        const int perByte = 8 / h.Bits;
        const unsigned mask = (1u << h.Bits) - 1;
        for (std::size_t x = 0; x < width; ++x)
        {
            // The leftmost pixel sits in the highest bits. At 2 bits, pixel 5 is the second of
            // byte 1: 8 - 2 * (1 + 1) = 4, so bits 4 and 5 are taken.
            const int shift = 8 - h.Bits * (1 + static_cast<int>(x % static_cast<std::size_t>(perByte)));
            const unsigned index =
                (static_cast<unsigned>(in[x / static_cast<std::size_t>(perByte)]) >> shift) & mask;
            std::memcpy(out + 4 * x, h.Palette[index].data(), 4);
        }
        return;
    }
    if (h.Bits == 24 && h.Compression == Rgb)
    {
        // The common photo: blue, green, red as they are.
        for (std::size_t x = 0; x < width; ++x, in += 3, out += 4)
        {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 0xFF;
        }
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(h.Bits) / 8;
    for (std::size_t x = 0; x < width; ++x, in += bytes)
    {
        const std::uint32_t pixel = bytes == 2   ? U16(in)
                                    : bytes == 3 ? U16(in) | (std::uint32_t{in[2]} << 16)
                                                 : U32(in);
        out[4 * x] = h.Blue.Of(pixel);
        out[4 * x + 1] = h.Green.Of(pixel);
        out[4 * x + 2] = h.Red.Of(pixel);
        out[4 * x + 3] = h.HasAlpha ? h.Alpha.Of(pixel) : 0xFF;
    }
}

// The palette indices of a run-length file in screen order; pixels no run reaches keep index 0.
std::vector<std::uint8_t> ExpandRuns(const THeader& h, const unsigned char* in, std::size_t size)
{
    const auto width = static_cast<std::size_t>(h.Width);
    const auto height = static_cast<std::size_t>(h.Height);
    std::vector<std::uint8_t> indices(width * height, 0);
    const bool four = h.Compression == Rle4;
    std::size_t x = 0, row = 0; // row counts from the bottom, as the file does
    // Drops pixels outside the picture but still advances x, so skips and runs that lead past an
    // edge write nothing.
    const auto put = [&](unsigned index) {
        if (x < width && row < height)
            indices[(height - 1 - row) * width + x] = static_cast<std::uint8_t>(index);
        ++x;
    };
    std::size_t at = 0;
    // Data that ends without an end marker is accepted; the pixels not reached stay at index 0.
    while (at + 1 < size && row < height)
    {
        const unsigned count = in[at], value = in[at + 1];
        at += 2;
        if (count > 0)
        {
            // A run does not wrap: what exceeds the row's width is dropped, and only an
            // end-of-line code or a skip changes the row.
            for (unsigned i = 0; i < count && x < width; ++i)
                put(four ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            continue;
        }
        if (value == 0)
        {
            x = 0;
            ++row;
        }
        else if (value == 1)
            break;
        else if (value == 2)
        {
            if (at + 1 >= size)
                break;
            // A skip moves right and up from the current position, without returning x to the
            // row's start.
            x += in[at];
            row += in[at + 1];
            at += 2;
        }
        else
        {
            // A literal run, padded to a whole 16-bit word.
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            if (size - at < bytes)
                throw Fault("The bitmap's pixel data is cut short");
            for (unsigned i = 0; i < value && x < width; ++i)
                put(four ? (i % 2 == 0 ? in[at + i / 2] >> 4 : in[at + i / 2] & 0x0F) : in[at + i]);
            // Steps over the whole run even if the loop stopped at the right edge, or the next
            // code would be read from pixel data. Five 4-bit pixels take 3 bytes, padded to 4.
            at += (bytes + 1) & ~std::size_t{1};
        }
    }
    return indices;
}

} // namespace

QSize BmpRowsSize(TByteSource& file)
{
    const THeader h = ReadHeader(file);
    return QSize(static_cast<int>(h.Width), static_cast<int>(h.Height));
}

// Upper estimate of the decode's buffers in bytes, with `own` as BmpRowsSize gives it. Eight bytes
// a pixel cover the output row and a file row of up to 32 bits a pixel, which matters when one row
// is larger than a block.
std::int64_t BmpRowsCost(TByteSource& file, QSize own)
{
    // A row of pixels and a block of the file's; run-length files are read whole and their
    // indices kept for the whole picture.
    const std::int64_t rows = std::int64_t{own.width()} * 8 + 4 + std::int64_t{BlockBytes};
    const THeader h = ReadHeader(file);
    if (h.Compression != Rle8 && h.Compression != Rle4)
        return rows;
    return rows + static_cast<std::int64_t>(file.Size() - h.PixelsAt) +
           std::int64_t{own.width()} * own.height();
}

void DecodeBmpRows(TByteSource& file, const TRowsHandler& handler)
{
    const THeader h = ReadHeader(file);
    const QSize own(static_cast<int>(h.Width), static_cast<int>(h.Height));
    // Whatever Cover returns is not used: rows are always delivered at the picture's own size.
    if (handler.Cover)
        handler.Cover(own);
    const std::uint64_t size = file.Size();
    const auto width = static_cast<std::size_t>(h.Width);
    const auto height = static_cast<std::size_t>(h.Height);
    std::vector<std::uint8_t> row(width * 4);
    if (h.Compression == Rle8 || h.Compression == Rle4)
    {
        std::vector<std::uint8_t> runs(static_cast<std::size_t>(size - h.PixelsAt));
        runs.resize(file.ReadAt(h.PixelsAt, runs.data(), runs.size()));
        const std::vector<std::uint8_t> indices = ExpandRuns(h, runs.data(), runs.size());
        // Begin comes after the runs are expanded, so damaged run data fails before the handler
        // has started. A false answer is reported as lack of memory.
        if (!handler.Begin(own))
            throw std::bad_alloc();
        for (std::size_t y = 0; y < height; ++y)
        {
            for (std::size_t x = 0; x < width; ++x)
                std::memcpy(row.data() + 4 * x, h.Palette[indices[y * width + x]].data(), 4);
            handler.Row(static_cast<int>(y), row.data());
        }
        return;
    }
    // Dividing instead of multiplying avoids overflow. The check precedes Begin, so a file too
    // short for its size is refused before the handler prepares anything.
    if ((size - h.PixelsAt) / h.Stride < height)
        throw Fault("The bitmap's pixel data is cut short");
    if (!handler.Begin(own))
        throw std::bad_alloc();
    // Rows are read a block at a time: a read per row of a photo is thousands of calls.
    const std::size_t blockRows = std::max<std::size_t>(1, std::min(BlockBytes / h.Stride, height));
    std::vector<std::uint8_t> block(blockRows * h.Stride);
    std::size_t first = height; // the block's first row in the file, none yet
    for (std::size_t y = 0; y < height; ++y)
    {
        const std::size_t fileRow = h.TopDown ? y : height - 1 - y;
        if (fileRow < first || fileRow >= first + blockRows)
        {
            // Bottom-up files are walked backwards, so the block ends at the wanted row. With 1080
            // rows of 5760 bytes a block holds 45: the first starts at 1079 + 1 - 45 = 1035, the
            // next at 990. Near the file's start the minimum keeps it from going below row 0.
            first = h.TopDown ? fileRow : fileRow + 1 - std::min(fileRow + 1, blockRows);
            // The last block of a top-down file may hold fewer rows than the buffer.
            const std::size_t bytes = std::min(blockRows, height - first) * h.Stride;
            if (file.ReadAt(h.PixelsAt + first * h.Stride, block.data(), bytes) != bytes)
                throw Fault("The bitmap's pixel data is cut short");
        }
        ExpandRow(h, block.data() + (fileRow - first) * h.Stride, row.data());
        handler.Row(static_cast<int>(y), row.data());
    }
}
