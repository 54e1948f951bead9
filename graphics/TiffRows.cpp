/*
 * Hands the pixels of a TIFF's first directory to a TRowsHandler as blue, green, red and alpha, in
 * stored order. libtiff gets at the bytes through callbacks over a TByteSource, and its first
 * error message becomes the exception's text. Each public function opens the file anew through
 * TTiffRead, so none relies on an earlier call. DecodeTiffRows announces the size, asks Begin,
 * then takes the line reader or the band reader as ReadsLines decides. TiffRowsCost makes the same
 * choice, so a change to either reader's buffers must be carried into it.
 */
#include "graphics/TiffRows.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// libtiff's reads of the file at a position of its own.
struct TClient
{
    TByteSource& File;
    std::uint64_t At = 0;
    std::string Error;
};

// The position moves by what ReadAt returned, not by what was asked, so the next read goes on at
// the right byte after a short one. A negative count is asked as 0, since the cast to size_t would
// make it huge.
tmsize_t OnRead(thandle_t handle, void* out, tmsize_t count)
{
    auto* client = static_cast<TClient*>(handle);
    const std::size_t n = client->File.ReadAt(client->At, static_cast<std::uint8_t*>(out),
                                              static_cast<std::size_t>(std::max<tmsize_t>(count, 0)));
    client->At += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t OnWrite(thandle_t, void*, tmsize_t)
{
    return -1;
}

// Only the position changes here; nothing is read. The offset is unsigned, so a step back arrives
// wrapped and the sum wraps again: At 100 with an offset of -20 gives 80.
toff_t OnSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* client = static_cast<TClient*>(handle);
    const std::uint64_t base = whence == SEEK_CUR ? client->At : whence == SEEK_END ? client->File.Size() : 0;
    client->At = base + offset;
    return client->At;
}

// The byte source is the caller's and outlives the TIFF handle, so there is nothing to close.
int OnClose(thandle_t)
{
    return 0;
}

toff_t OnSize(thandle_t handle)
{
    return static_cast<TClient*>(handle)->File.Size();
}

// Zero tells libtiff that there is no mapping, and it reads through OnRead instead.
int OnMap(thandle_t, void**, toff_t*)
{
    return 0;
}

void OnUnmap(thandle_t, void*, toff_t) {}

// The first error is the reason; warnings (unknown tags and the like) are dropped. The format is
// libtiff's own, as for printf.
[[gnu::format(printf, 4, 0)]] int OnError(TIFF*, void* data, const char*, const char* format, va_list args)
{
    auto* client = static_cast<TClient*>(data);
    if (client->Error.empty())
    {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        client->Error = text;
    }
    // A nonzero result marks the error as handled, which keeps libtiff from passing it on to its
    // global handler.
    return 1;
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// libtiff's state over the file's first directory, closed however the decode ends.
class TTiffRead
{
public:
    explicit TTiffRead(TByteSource& file) : FClient{file, 0, {}}
    {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        // Handlers set through the options belong to this handle alone and already catch errors of
        // the open itself. libtiff keeps the address of FClient from here on, so the object must
        // not move; that is why copying is deleted.
        TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &FClient);
        TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, &FClient);
        // In the mode, "r" opens for reading and "m" turns memory mapping off.
        FTiff = TIFFClientOpenExt("", "rm", &FClient, OnRead, OnWrite, OnSeek, OnClose, OnSize, OnMap,
                                  OnUnmap, options);
        TIFFOpenOptionsFree(options);
        if (FTiff == nullptr)
            throw Fault();
        std::uint32_t width = 0, height = 0;
        TIFFGetField(FTiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(FTiff, TIFFTAG_IMAGELENGTH, &height);
        // A missing tag leaves its 0 and is refused here. The upper bound keeps both sides within
        // the int that QSize holds.
        if (width == 0 || height == 0 || width > 1u << 30 || height > 1u << 30)
            throw std::runtime_error("The TIFF image has no valid size");
        FSize = QSize(static_cast<int>(width), static_cast<int>(height));
        char reason[1024] = {};
        if (!TIFFRGBAImageOK(FTiff, reason))
            throw std::runtime_error(reason);
    }
    ~TTiffRead() { TIFFClose(FTiff); }
    TTiffRead(const TTiffRead&) = delete;
    TTiffRead& operator=(const TTiffRead&) = delete;

    TIFF* operator*() const { return FTiff; }
    QSize Size() const { return FSize; }
    std::runtime_error Fault() const
    {
        return std::runtime_error(FClient.Error.empty() ? "The TIFF image is damaged" : FClient.Error);
    }
    std::uint16_t Field16(ttag_t tag) const
    {
        std::uint16_t value = 0;
        // A tag missing from the file gives the default libtiff knows for it, such as 1 for the
        // orientation; where there is no default, the 0 stays.
        TIFFGetFieldDefaulted(FTiff, tag, &value);
        return value;
    }
    // Strips of 8-bit RGB or grey, read a line at a time into Add's order; the rest takes the
    // RGBA reader.
    bool ReadsLines() const
    {
        const std::uint16_t photometric = Field16(TIFFTAG_PHOTOMETRIC),
                            samples = Field16(TIFFTAG_SAMPLESPERPIXEL);
        // DecodeLines copies samples unchanged, so only layouts whose bytes are already the final
        // colours pass. Grey stored with 0 as white would need inverting and goes to the RGBA
        // reader, as does RGB with a fourth sample.
        return !TIFFIsTiled(FTiff) && Field16(TIFFTAG_BITSPERSAMPLE) == 8 &&
               Field16(TIFFTAG_SAMPLEFORMAT) == SAMPLEFORMAT_UINT &&
               ((photometric == PHOTOMETRIC_RGB && samples == 3 &&
                 Field16(TIFFTAG_PLANARCONFIG) == PLANARCONFIG_CONTIG) ||
                (photometric == PHOTOMETRIC_MINISBLACK && samples == 1));
    }
    // The rows the RGBA reader decodes at a time: a strip, or a row of tiles.
    std::uint32_t BandRows() const
    {
        std::uint32_t rows = 0;
        if (TIFFIsTiled(FTiff))
            TIFFGetField(FTiff, TIFFTAG_TILELENGTH, &rows);
        else
            TIFFGetFieldDefaulted(FTiff, TIFFTAG_ROWSPERSTRIP, &rows);
        // The default for rows per strip is the largest 32-bit number, meaning one strip for the
        // whole picture, so it is cut to the height. The lower bound of 1 keeps DecodeBands moving
        // forward when the tag says 0.
        return std::clamp<std::uint32_t>(rows, 1, static_cast<std::uint32_t>(FSize.height()));
    }
    // The largest strip or tile as stored, at most the file.
    std::int64_t LargestStored() const
    {
        std::uint64_t largest = 0;
        const std::uint32_t count = TIFFIsTiled(FTiff) ? TIFFNumberOfTiles(FTiff) : TIFFNumberOfStrips(FTiff);
        for (std::uint32_t i = 0; i < count; ++i)
            largest = std::max(largest, TIFFGetStrileByteCount(FTiff, i));
        // The byte counts come from the file and may be nonsense, so a claim beyond the file's
        // size does not inflate the cost.
        return static_cast<std::int64_t>(std::min(largest, FClient.File.Size()));
    }

private:
    TClient FClient;
    TIFF* FTiff = nullptr;
    QSize FSize;
};

// The RGBA reader's packed pixels as Add's blue, green, red and alpha.
void Unpack(const std::uint32_t* in, int width, bool premultiplied, std::uint8_t* out)
{
    for (int x = 0; x < width; ++x, out += 4)
    {
        const std::uint32_t p = in[x];
        const std::uint32_t a = TIFFGetA(p);
        std::uint32_t r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p);
        if (premultiplied && a != 0xFF)
        {
            // Divides the alpha back out, rounding to nearest: colour 64 at alpha 128 gives (16320
            // + 64) / 128 = 128. Colour above its alpha, which a file may hold, would pass 255 and
            // is capped; alpha 0 has no colour to recover and gives black.
            const auto straight = [a](std::uint32_t c) {
                return a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a);
            };
            r = straight(r);
            g = straight(g);
            b = straight(b);
        }
        out[0] = static_cast<std::uint8_t>(b);
        out[1] = static_cast<std::uint8_t>(g);
        out[2] = static_cast<std::uint8_t>(r);
        out[3] = static_cast<std::uint8_t>(a);
    }
}

void DecodeLines(const TTiffRead& tiff, const TRowsHandler& handler)
{
    const int width = tiff.Size().width();
    const bool grey = tiff.Field16(TIFFTAG_SAMPLESPERPIXEL) == 1;
    std::vector<std::uint8_t> line(
        static_cast<std::size_t>(std::max<tmsize_t>(TIFFScanlineSize(*tiff), width * 3)));
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < tiff.Size().height(); ++y)
    {
        // Lines are asked for in rising order, which compressed strips need to be decoded without
        // starting over.
        if (TIFFReadScanline(*tiff, line.data(), static_cast<std::uint32_t>(y), 0) < 0)
            throw tiff.Fault();
        std::uint8_t* out = row.data();
        for (int x = 0; x < width; ++x, out += 4)
        {
            const std::uint8_t* in = line.data() + (grey ? x : 3 * x);
            out[0] = in[grey ? 0 : 2];
            out[1] = in[grey ? 0 : 1];
            out[2] = in[0];
            out[3] = 0xFF;
        }
        handler.Row(y, row.data());
    }
}

void DecodeBands(const TTiffRead& tiff, const TRowsHandler& handler)
{
    char reason[1024] = {};
    TIFFRGBAImage image{};
    if (!TIFFRGBAImageBegin(&image, *tiff, 0, reason))
        throw std::runtime_error(reason);
    // As stored: the loader turns the picture by its orientation.
    image.req_orientation = image.orientation;
    // The reader premultiplies colour, but for grey with transparency of its own (not associated).
    const bool grey =
        image.photometric == PHOTOMETRIC_MINISBLACK || image.photometric == PHOTOMETRIC_MINISWHITE;
    const bool premultiplied = !grey || image.alpha == EXTRASAMPLE_ASSOCALPHA;
    const std::uint32_t width = image.width, height = image.height, band = tiff.BandRows();
    std::vector<std::uint32_t> raster;
    std::vector<std::uint8_t> row(std::size_t{width} * 4);
    try
    {
        // Allocated inside the try, so that running out of memory also releases the image state
        // below.
        raster.resize(std::size_t{width} * band);
        // Each band starts on a strip or tile boundary, so no strip or tile is decoded for two
        // bands. A height of 20 with bands of 8 gives tops 0, 8 and 16, the last with 4 rows.
        for (std::uint32_t top = 0; top < height; top += band)
        {
            const std::uint32_t rows = std::min(band, height - top);
            image.row_offset = static_cast<int>(top);
            image.col_offset = 0;
            if (!TIFFRGBAImageGet(&image, raster.data(), width, rows))
                throw tiff.Fault();
            for (std::uint32_t y = 0; y < rows; ++y)
            {
                Unpack(raster.data() + std::size_t{y} * width, static_cast<int>(width), premultiplied,
                       row.data());
                handler.Row(static_cast<int>(top + y), row.data());
            }
        }
    }
    catch (...)
    {
        // The image is a plain C struct without a destructor, so its buffers are released by hand,
        // also when the handler's Row throws.
        TIFFRGBAImageEnd(&image);
        throw;
    }
    TIFFRGBAImageEnd(&image);
}

} // namespace

QSize TiffRowsSize(TByteSource& file)
{
    return TTiffRead(file).Size();
}

std::int64_t TiffRowsCost(TByteSource& file, QSize own)
{
    const TTiffRead tiff(file);
    // A flat 256 KiB stands for libtiff's own state; the row is the four-byte one passed to the
    // handler.
    const std::int64_t state = 256 << 10, row = std::int64_t{own.width()} * 4;
    if (tiff.ReadsLines())
        return state + row + static_cast<std::int64_t>(TIFFScanlineSize64(*tiff)) + tiff.LargestStored();
    const std::uint64_t decoded = TIFFIsTiled(*tiff) ? TIFFTileSize64(*tiff) : TIFFStripSize64(*tiff);
    // The band dominates for tiles: 4000 pixels across and tiles 256 high make 16000 * 256 =
    // 4096000 bytes, before the decoded and stored tile are added.
    return state + row + row * tiff.BandRows() + static_cast<std::int64_t>(decoded) + tiff.LargestStored();
}

int TiffRowsOrientation(TByteSource& file)
{
    const std::uint16_t orientation = TTiffRead(file).Field16(TIFFTAG_ORIENTATION);
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

void DecodeTiffRows(TByteSource& file, const TRowsHandler& handler)
{
    const TTiffRead tiff(file);
    // The answer is ignored, since rows come at the picture's own size. Cover may be left empty,
    // but Begin and Row must be set.
    if (handler.Cover)
        handler.Cover(tiff.Size());
    // Begin comes before any row, so the handler can prepare its target; its refusal is reported
    // as a lack of memory.
    if (!handler.Begin(tiff.Size()))
        throw std::bad_alloc();
    if (tiff.ReadsLines())
        DecodeLines(tiff, handler);
    else
        DecodeBands(tiff, handler);
}
