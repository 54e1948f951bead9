#include "graphics/TRowReducer.h"

#include <algorithm>
#include <cstring>
#include <new>

TRowReducer::TRowReducer(QSize source, QSize target)
    : FSource(source), FTarget(target.boundedTo(source)),
      FImage(FTarget, FTarget == source ? QImage::Format_ARGB32 : QImage::Format_ARGB32_Premultiplied)
{
    if (FImage.isNull())
        throw std::bad_alloc();
    if (FTarget == FSource)
        return;
    const auto sw = static_cast<std::uint64_t>(FSource.width());
    const auto tw = static_cast<std::uint64_t>(FTarget.width());
    FColumn.resize(sw);
    FBoxWidth.assign(tw, 0);
    for (std::uint64_t x = 0; x < sw; ++x)
    {
        FColumn[x] = static_cast<std::uint32_t>(x * tw / sw);
        ++FBoxWidth[FColumn[x]];
    }
    FSums.assign(tw * 4, 0);
}

void TRowReducer::Add(int y, const std::uint8_t* bgra)
{
    const int width = FSource.width();
    if (FTarget == FSource)
    {
        std::memcpy(FImage.scanLine(y), bgra, static_cast<std::size_t>(width) * 4);
        for (int x = 0; x < width && FOpaque; ++x)
            FOpaque = bgra[4 * x + 3] == 0xFF;
        return;
    }
    const int row = static_cast<int>(std::int64_t{y} * FTarget.height() / FSource.height());
    if (row != FRow)
    {
        Flush();
        FRow = row;
    }
    std::uint64_t* sums = FSums.data();
    std::uint32_t opaque = 0xFF;
    for (int x = 0; x < width; ++x)
    {
        const std::uint8_t* p = bgra + 4 * x;
        const std::uint32_t a = p[3];
        opaque &= a;
        std::uint64_t* s = sums + 4 * std::size_t{FColumn[static_cast<std::size_t>(x)]};
        s[0] += std::uint32_t{p[0]} * a;
        s[1] += std::uint32_t{p[1]} * a;
        s[2] += std::uint32_t{p[2]} * a;
        s[3] += a;
    }
    FOpaque = FOpaque && opaque == 0xFF;
    ++FRowsSummed;
}

void TRowReducer::Flush()
{
    if (FRowsSummed == 0)
        return;
    auto* out = FImage.scanLine(FRow);
    for (std::size_t x = 0; x < FBoxWidth.size(); ++x)
    {
        const std::uint64_t n = std::uint64_t{FBoxWidth[x]} * static_cast<std::uint64_t>(FRowsSummed);
        std::uint64_t* s = FSums.data() + 4 * x;
        for (std::size_t c = 0; c < 3; ++c)
            out[4 * x + c] = static_cast<std::uint8_t>((s[c] + 255 * n / 2) / (255 * n));
        out[4 * x + 3] = static_cast<std::uint8_t>((s[3] + n / 2) / n);
        std::fill(s, s + 4, 0);
    }
    FRowsSummed = 0;
}

QImage TRowReducer::Take()
{
    Flush();
    // Opaque pixels of either form are RGB32's own.
    if (FOpaque)
        FImage.reinterpretAsFormat(QImage::Format_RGB32);
    return std::move(FImage);
}
