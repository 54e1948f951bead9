/*
 * Turns the first frame of a GIF into four-byte pixels, one row of the logical screen at a time. A
 * small owner class opens giflib over a sequential reader and turns its error codes into
 * exceptions. The decode takes the screen size, moves to the first frame, builds a colour table
 * and then hands rows to the handler from top to bottom. giflib reads strictly forward, so
 * records, extension blocks and lines must be taken in file order.
 */
#include "graphics/GifRows.h"

#include "graphics/TPictureLoader.h"

#include "utils/TSequentialReader.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// giflib's read callback. The reader comes back through UserData, and a count below `length` tells
// giflib that the bytes ran out. A negative length is raised to 0 before it could become a huge
// unsigned size.
int OnRead(GifFileType* gif, GifByteType* out, int length)
{
    auto* reader = static_cast<TSequentialReader*>(gif->UserData);
    return static_cast<int>(reader->Read(out, static_cast<std::size_t>(std::max(length, 0))));
}

std::runtime_error Fault(int error)
{
    // giflib returns null for a code it does not know, hence the fallback text.
    const char* text = GifErrorString(error);
    return std::runtime_error(text != nullptr ? text : "The GIF image is damaged");
}

// giflib's read state, closed however the decode ends.
class TGifRead
{
public:
    explicit TGifRead(TByteSource& file) : FReader(file)
    {
        int error = 0;
        // Opening already reads the header and screen descriptor, so the size is known from here
        // on. giflib keeps the reader's address, which is why the reader is a member beside the
        // handle.
        FGif = DGifOpen(&FReader, OnRead, &error);
        if (FGif == nullptr)
            throw Fault(error);
    }
    ~TGifRead()
    {
        int error = 0;
        DGifCloseFile(FGif, &error);
    }
    // A copy would close the same handle twice.
    TGifRead(const TGifRead&) = delete;
    TGifRead& operator=(const TGifRead&) = delete;

    GifFileType* operator->() const { return FGif; }
    void Check(int result) const
    {
        if (result != GIF_OK)
            throw Fault(FGif->Error);
    }
    QSize Screen() const
    {
        const QSize size(FGif->SWidth, FGif->SHeight);
        if (size.isEmpty())
            throw std::runtime_error("The GIF image has no valid size");
        return size;
    }

    // Reads up to the first frame's descriptor; the transparent index of its control block, or -1.
    int ToFirstFrame()
    {
        int transparent = -1;
        for (;;)
        {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            Check(DGifGetRecordType(FGif, &type));
            if (type == IMAGE_DESC_RECORD_TYPE)
            {
                Check(DGifGetImageDesc(FGif));
                return transparent;
            }
            if (type == TERMINATE_RECORD_TYPE)
                throw std::runtime_error("The GIF image has no picture");
            if (type != EXTENSION_RECORD_TYPE)
                continue;
            int code = 0;
            GifByteType* block = nullptr;
            Check(DGifGetExtension(FGif, &code, &block));
            // block[0] is the byte count, block[1] the flags and block[4] the transparent index:
            // 04 01 0A 00 05 gives 5. A later control block replaces an earlier one, also when it
            // names no transparency.
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4)
                transparent = (block[1] & 1) != 0 ? block[4] : -1;
            // The remaining sub-blocks must be drained up to the null block before the next record
            // type can be read.
            while (block != nullptr)
                Check(DGifGetExtensionNext(FGif, &block));
        }
    }

private:
    TSequentialReader FReader;
    GifFileType* FGif = nullptr;
};

} // namespace

QSize GifRowsSize(TByteSource& file)
{
    return TGifRead(file).Screen();
}

std::int64_t GifRowsCost(TByteSource&, QSize own)
{
    // A row, and an interlaced frame's indices, at most the screen's; giflib's own state.
    return std::int64_t{own.width()} * 5 + std::int64_t{own.width()} * own.height() + (256 << 10);
}

void DecodeGifRows(TByteSource& file, const TRowsHandler& handler)
{
    TGifRead gif(file);
    const QSize own = gif.Screen();
    // The answer is not used: rows come at the screen's full size whatever the handler wants.
    if (handler.Cover)
        handler.Cover(own);
    // Has to run before the frame's fields and colour map are looked at, since reading the
    // descriptor fills them in. A frame's own map takes precedence over the screen's.
    const int transparent = gif.ToFirstFrame();
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    // Blue, green, red, alpha of every index; those the map lacks are transparent, and without
    // any map every index is black.
    std::array<std::array<std::uint8_t, 4>, 256> colours{};
    if (map == nullptr)
        colours.fill({0, 0, 0, 0xFF});
    for (int i = 0; map != nullptr && i < std::min(map->ColorCount, 256); ++i)
    {
        const GifColorType& c = map->Colors[i];
        colours[static_cast<std::size_t>(i)] = {c.Blue, c.Green, c.Red, 0xFF};
    }
    if (transparent >= 0)
        colours[static_cast<std::size_t>(transparent)] = {0, 0, 0, 0};
    // Around a first frame smaller than the screen: transparent where the frame has transparency,
    // else the screen's background colour.
    std::array<std::uint8_t, 4> around{};
    if (transparent < 0 && gif->SColorMap != nullptr && gif->SBackGroundColor < gif->SColorMap->ColorCount)
    {
        const GifColorType& c = gif->SColorMap->Colors[gif->SBackGroundColor];
        around = {c.Blue, c.Green, c.Red, 0xFF};
    }

    const int width = own.width(), height = own.height();
    const int left = std::min(frame.Left, width), top = std::min(frame.Top, height);
    const int frameWidth = std::max(0, frame.Width), frameHeight = std::max(0, frame.Height);
    // With a screen 100 wide, a frame 50 wide at 80 shows 20 columns. `line` still needs all 50,
    // because whole frame lines are decoded.
    const int shownWidth = std::min(frameWidth, width - left);
    const int shownHeight = std::min(frameHeight, height - top);
    std::vector<GifPixelType> line(static_cast<std::size_t>(std::max(frameWidth, 1)));
    std::vector<GifPixelType> gathered;
    if (frame.Interlace && shownHeight > 0)
    {
        // Passes start at rows 0, 4, 2, 1 and step 8, 8, 4, 2; rows below the screen are read
        // and dropped.
        gathered.resize(static_cast<std::size_t>(shownWidth) * static_cast<std::size_t>(shownHeight));
        // For a frame of 10 rows the file's lines are rows 0, 8, then 4, then 2, 6, then 1, 3, 5,
        // 7, 9.
        constexpr int Start[] = {0, 4, 2, 1}, Step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = Start[pass]; y < frameHeight; y += Step[pass])
            {
                gif.Check(DGifGetLine(gif.operator->(), line.data(), frameWidth));
                if (y < shownHeight)
                    std::copy_n(line.data(), shownWidth,
                                gathered.data() +
                                    static_cast<std::size_t>(y) * static_cast<std::size_t>(shownWidth));
            }
    }
    // An interlaced frame has been read by now, so damage in it throws before the handler is told
    // to begin.
    if (!handler.Begin(own))
        throw std::bad_alloc();
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
    const auto fill = [&] {
        for (std::size_t x = 0; x < row.size(); x += 4)
            std::memcpy(row.data() + x, around.data(), 4);
    };
    // Frame rows overwrite only the shown columns, so the margins filled here stay valid from row
    // to row. One more fill just below the frame clears its last line: with top 2 and 3 shown
    // rows, that happens at row 5.
    fill();
    for (int y = 0; y < height; ++y)
    {
        const int fy = y - top;
        if (fy >= 0 && fy < shownHeight)
        {
            const GifPixelType* indices = line.data();
            if (frame.Interlace)
                indices =
                    gathered.data() + static_cast<std::size_t>(fy) * static_cast<std::size_t>(shownWidth);
            else
                gif.Check(DGifGetLine(gif.operator->(), line.data(), frameWidth));
            // An index is one byte and the table has 256 entries, so no index can fall outside it.
            for (int x = 0; x < shownWidth; ++x)
                std::memcpy(row.data() + 4 * static_cast<std::size_t>(left + x), colours[indices[x]].data(),
                            4);
        }
        else if (fy == shownHeight)
            fill();
        handler.Row(y, row.data());
    }
}
