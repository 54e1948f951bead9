#include "graphics/PngRows.h"

#include "graphics/PngPlainRows.h"

#include "utils/TSequentialReader.h"

#include <png.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What libpng's callbacks reach: the file read front to back and the first error's text.
struct TSource
{
    TSequentialReader Reader;
    char Error[200];
};

void OnError(png_structp png, png_const_charp message)
{
    auto* source = static_cast<TSource*>(png_get_error_ptr(png));
    std::strncpy(source->Error, message, sizeof source->Error - 1);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<TSource*>(png_get_io_ptr(png));
    if (source->Reader.Read(out, length) != length)
        png_error(png, "The file ends before the picture does");
}

// libpng's read state, destroyed however the decode ends.
class TPngRead
{
public:
    explicit TPngRead(TByteSource& file) : FSource{TSequentialReader(file), {}}
    {
        FPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, &FSource, OnError, OnWarning);
        if (FPng != nullptr)
            FInfo = png_create_info_struct(FPng);
        if (FInfo == nullptr)
            throw std::bad_alloc();
        png_set_read_fn(FPng, &FSource, OnRead);
        // libpng's own size limit is far above ours, which refuses with the size; metadata
        // chunks stay small.
        png_set_chunk_malloc_max(FPng, 16u << 20);
        // Every chunk's CRC is checked, the image data's too: zlib's own checksum of the same
        // bytes would only cost the inflate another pass.
        png_set_option(FPng, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    }
    ~TPngRead() { png_destroy_read_struct(&FPng, FInfo != nullptr ? &FInfo : nullptr, nullptr); }
    TPngRead(const TPngRead&) = delete;
    TPngRead& operator=(const TPngRead&) = delete;

    // The header, with the transformations to 8-bit BGRA set up: false on an error.
    // Only plain locals here and below: libpng's longjmp leaves these frames without destructors.
    bool ReadHeader(png_uint_32& width, png_uint_32& height, bool& interlaced)
    {
        if (setjmp(png_jmpbuf(FPng)) != 0)
            return false;
        png_read_info(FPng, FInfo);
        int depth = 0, colour = 0, interlace = 0;
        png_get_IHDR(FPng, FInfo, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
        if (colour == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(FPng);
        if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
            png_set_expand_gray_1_2_4_to_8(FPng);
        const bool key = png_get_valid(FPng, FInfo, PNG_INFO_tRNS) != 0;
        if (key)
            png_set_tRNS_to_alpha(FPng);
        if (depth == 16)
            png_set_scale_16(FPng);
        if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(FPng);
        png_set_bgr(FPng);
        if (!key && (colour & PNG_COLOR_MASK_ALPHA) == 0)
            png_set_filler(FPng, 0xFF, PNG_FILLER_AFTER);
        interlaced = interlace != PNG_INTERLACE_NONE;
        if (interlaced)
            png_set_interlace_handling(FPng);
        png_read_update_info(FPng, FInfo);
        return png_get_rowbytes(FPng, FInfo) == std::size_t{width} * 4;
    }

    bool ReadRow(png_bytep row)
    {
        if (setjmp(png_jmpbuf(FPng)) != 0)
            return false;
        png_read_row(FPng, row, nullptr);
        return true;
    }

    bool ReadImage(png_bytepp rows)
    {
        if (setjmp(png_jmpbuf(FPng)) != 0)
            return false;
        png_read_image(FPng, rows);
        return true;
    }

    [[noreturn]] void Fail() const
    {
        throw std::runtime_error(FSource.Error[0] != 0 ? FSource.Error : "The PNG image is damaged");
    }

private:
    TSource FSource;
    png_structp FPng = nullptr;
    png_infop FInfo = nullptr;
};

struct THeader
{
    png_uint_32 Width = 0, Height = 0;
    bool Interlaced = false;
};

THeader ReadHeader(TPngRead& read)
{
    THeader header;
    if (!read.ReadHeader(header.Width, header.Height, header.Interlaced))
        read.Fail();
    return header;
}

} // namespace

QSize PngRowsSize(TByteSource& file)
{
    TPngRead read(file);
    const THeader header = ReadHeader(read);
    return QSize(static_cast<int>(header.Width), static_cast<int>(header.Height));
}

std::int64_t PngRowsCost(TByteSource& file, QSize own)
{
    // The interlace flag is the header's last byte (after the signature, IHDR's length and type,
    // width, height, depth, colour type, compression and filter).
    std::uint8_t interlace = 0;
    const bool interlaced = file.ReadAt(28, &interlace, 1) == 1 && interlace != 0;
    const std::int64_t row = std::int64_t{own.width()} * 4;
    // A row as stored and the one above it (up to 8 bytes a pixel), and the inflate's and
    // libpng's own state and buffers besides.
    const std::int64_t stored = 2 * (std::int64_t{own.width()} * 8 + 1);
    return (interlaced ? row * own.height() : row) + stored + (1 << 20);
}

void DecodePngRows(TByteSource& file, const TRowsHandler& handler)
{
    if (DecodePlainPngRows(file, handler))
        return;
    TPngRead read(file);
    const THeader header = ReadHeader(read);
    const QSize own(static_cast<int>(header.Width), static_cast<int>(header.Height));
    if (handler.Cover)
        handler.Cover(own);
    if (!handler.Begin(own))
        throw std::bad_alloc();
    const std::size_t rowBytes = std::size_t{header.Width} * 4;
    if (!header.Interlaced)
    {
        std::vector<png_byte> row(rowBytes);
        for (png_uint_32 y = 0; y < header.Height; ++y)
        {
            if (!read.ReadRow(row.data()))
                read.Fail();
            handler.Row(static_cast<int>(y), row.data());
        }
        return;
    }
    std::vector<png_byte> pixels(rowBytes * header.Height);
    std::vector<png_bytep> rows(header.Height);
    for (png_uint_32 y = 0; y < header.Height; ++y)
        rows[y] = pixels.data() + rowBytes * y;
    if (!read.ReadImage(rows.data()))
        read.Fail();
    for (png_uint_32 y = 0; y < header.Height; ++y)
        handler.Row(static_cast<int>(y), rows[y]);
}
