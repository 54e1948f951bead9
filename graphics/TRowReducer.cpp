/*
 * Shrinks a picture by area averaging while its rows arrive, holding the target image and a few
 * rows of sums instead of the whole source. The constructor works out how source columns divide
 * among target columns; Add sums one row across, then spreads it down over the current and the
 * next target row, and Flush turns finished sums into pixels. Weights are integers, so nothing is
 * rounded before Flush. Rows must come from the top down without gaps, and Take ends the work
 * once, after the last row.
 */
#include "graphics/TRowReducer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

// Without a reduction the pixels are copied as they are; a reduction sums colour times alpha, so
// its result is premultiplied. The target never exceeds the source in either direction, which is
// why a source column or row meets at most two target ones.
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
    FShare.resize(sw);
    for (std::uint64_t x = 0; x < sw; ++x)
    {
        // Source column x spans [x * tw, (x + 1) * tw), target column t [t * sw, (t + 1) * sw).
        const std::uint64_t t = x * tw / sw;
        FColumn[x] = static_cast<std::uint32_t>(t);
        // Going from 3 columns to 2, the shares are 2, 1 and 2: column 1 spans 2 to 4 and crosses
        // the target edge at 3, leaving 1 for the next target column.
        FShare[x] = static_cast<std::uint32_t>(std::min((x + 1) * tw, (t + 1) * sw) - x * tw);
    }
    // A target column's whole source columns are contiguous: only its last one may reach into the next.
    FWholeBegin.assign(tw, 0);
    FWholeEnd.assign(tw, 0);
    for (std::uint64_t x = 0; x < sw; ++x)
    {
        const std::uint32_t t = FColumn[x];
        const auto column = static_cast<std::uint32_t>(x);
        if (FShare[x] != tw)
        {
            FSplit.push_back(column);
            continue;
        }
        // Equal ends mark an empty range, which remains where a target column has no whole source
        // column, such as the middle one when 4 are reduced to 3.
        if (FWholeBegin[t] == FWholeEnd[t])
            FWholeBegin[t] = column;
        FWholeEnd[t] = column + 1;
    }
    FRowSums.assign((tw + 1) * 4, 0);
    FSums.assign(tw * 4, 0);
    FNext.assign(tw * 4, 0);
}

// Reorders packed RGB or RGBA into the BGRA that Add takes, with alpha 0xFF unless there are four
// channels; the buffer is kept between rows.
void TRowReducer::AddRgb(int y, const std::uint8_t* rgb, int channels)
{
    const auto width = static_cast<std::size_t>(FSource.width());
    FBgra.resize(width * 4);
    std::uint8_t* out = FBgra.data();
    for (std::size_t x = 0; x < width; ++x, rgb += channels, out += 4)
    {
        out[0] = rgb[2];
        out[1] = rgb[1];
        out[2] = rgb[0];
        out[3] = channels == 4 ? rgb[3] : 0xFF;
    }
    Add(y, FBgra.data());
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
    // The row spans [y * th, (y + 1) * th) of target rows [r * sh, (r + 1) * sh).
    const auto sh = static_cast<std::uint64_t>(FSource.height());
    const auto th = static_cast<std::uint64_t>(FTarget.height());
    const std::uint64_t top = static_cast<std::uint64_t>(y) * th;
    const auto row = static_cast<int>(top / sh);
    if (row != FRow)
    {
        Flush();
        FRow = row;
    }
    const std::uint64_t split = (static_cast<std::uint64_t>(row) + 1) * sh;
    // With 3 rows reduced to 2, row 1 starts at 2 and the split lies at 3, so 1 part goes to
    // target row 0 and 1 to row 1.
    const std::uint64_t upper = std::min(top + th, split) - top, lower = th - upper;

    // The first row with transparency fails in AddOpaque and is summed again by AddWeighted, which
    // clears FOpaque, so later rows go straight there. Rows already added stay valid because both
    // ways use the same weights.
    if (!FOpaque || !AddOpaque(bgra))
        AddWeighted(bgra);
    const std::size_t count = FSums.size();
    std::uint64_t* sums = FRowSums.data();
    for (std::size_t i = 0; i < count; ++i)
    {
        FSums[i] += sums[i] * upper;
        FNext[i] += sums[i] * lower;
        sums[i] = 0;
    }
}

void TRowReducer::AddWeighted(const std::uint8_t* bgra)
{
    const int width = FSource.width();
    const auto tw = static_cast<std::uint32_t>(FTarget.width());
    std::uint64_t* sums = FRowSums.data();
    std::uint32_t opaque = 0xFF;
    for (int x = 0; x < width; ++x)
    {
        const std::uint8_t* p = bgra + 4 * x;
        const std::uint32_t a = p[3];
        opaque &= a;
        const std::uint64_t b = std::uint32_t{p[0]} * a, g = std::uint32_t{p[1]} * a,
                            r = std::uint32_t{p[2]} * a;
        const auto i = static_cast<std::size_t>(x);
        const std::uint64_t first = FShare[i], second = tw - first;
        std::uint64_t* s = sums + 4 * std::size_t{FColumn[i]};
        s[0] += b * first;
        s[1] += g * first;
        s[2] += r * first;
        s[3] += a * first;
        if (second != 0)
        {
            s[4] += b * second;
            s[5] += g * second;
            s[6] += r * second;
            s[7] += a * second;
        }
    }
    FOpaque = FOpaque && opaque == 0xFF;
}

bool TRowReducer::AddOpaque(const std::uint8_t* bgra)
{
    static_assert(std::endian::native == std::endian::little, "pixels are read two to a word");
    // Photos are opaque: every pixel weighs 255, so a target column's whole source columns are
    // summed plainly and weighed once, with the split ones weighed apart.
    const auto tw = static_cast<std::uint64_t>(FTarget.width());
    std::uint64_t* sums = FRowSums.data();
    std::uint32_t opaque = 0xFF;
    for (std::size_t t = 0; t < tw; ++t)
    {
        std::uint32_t b = 0, g = 0, r = 0;
        const std::uint8_t* p = bgra + 4 * std::size_t{FWholeBegin[t]};
        std::size_t left = FWholeEnd[t] - FWholeBegin[t];
        // Two pixels a word: blue and red in its even 16-bit lanes, green and alpha in the odd
        // ones, each lane summing up to 256 bytes before it is emptied.
        constexpr std::uint64_t Lanes = 0x00FF00FF00FF00FFu;
        std::uint64_t alphas = ~std::uint64_t{0};
        while (left >= 2)
        {
            // 256 words of at most 255 give 65280, which fits a 16-bit lane; 258 could carry into
            // the neighbouring colour.
            const std::size_t words = std::min<std::size_t>(left / 2, 256);
            std::uint64_t blueRed = 0, greenAlpha = 0;
            for (std::size_t k = 0; k < words; ++k, p += 8)
            {
                std::uint64_t two = 0;
                std::memcpy(&two, p, sizeof two);
                blueRed += two & Lanes;
                greenAlpha += (two >> 8) & Lanes;
                alphas &= two;
            }
            b += static_cast<std::uint32_t>((blueRed & 0xFFFF) + ((blueRed >> 32) & 0xFFFF));
            r += static_cast<std::uint32_t>(((blueRed >> 16) & 0xFFFF) + (blueRed >> 48));
            g += static_cast<std::uint32_t>((greenAlpha & 0xFFFF) + ((greenAlpha >> 32) & 0xFFFF));
            left -= 2 * words;
        }
        opaque &= static_cast<std::uint32_t>((alphas >> 24) & (alphas >> 56) & 0xFF);
        if (left != 0)
        {
            b += p[0];
            g += p[1];
            r += p[2];
            opaque &= p[3];
        }
        const std::uint64_t weight = 255 * tw;
        std::uint64_t* s = sums + 4 * t;
        s[0] += b * weight;
        s[1] += g * weight;
        s[2] += r * weight;
        s[3] += (FWholeEnd[t] - FWholeBegin[t]) * weight;
    }
    for (const std::uint32_t x : FSplit)
    {
        const std::uint8_t* p = bgra + 4 * std::size_t{x};
        opaque &= p[3];
        const std::uint64_t first = 255 * std::uint64_t{FShare[x]}, second = 255 * tw - first;
        std::uint64_t* s = sums + 4 * std::size_t{FColumn[x]};
        for (int c = 0; c < 3; ++c)
        {
            s[c] += p[c] * first;
            s[c + 4] += p[c] * second;
        }
        s[3] += first;
        s[7] += second;
    }
    if (opaque == 0xFF)
        return true;
    // AddWeighted adds to what is there, so the partial sums must go before it repeats the row.
    std::fill(FRowSums.begin(), FRowSums.end(), 0);
    return false;
}

void TRowReducer::Flush()
{
    // Every target pixel covers source-width x source-height units.
    const std::uint64_t area =
        static_cast<std::uint64_t>(FSource.width()) * static_cast<std::uint64_t>(FSource.height());
    auto* out = FImage.scanLine(FRow);
    for (std::size_t i = 0; i < FSums.size(); ++i)
    {
        // Colours carry a further factor of 255 from alpha, hence their larger divisor; adding
        // half of it rounds to nearest. The weights of a target pixel add up to area, so the
        // result cannot pass 255.
        const std::uint64_t whole = (i % 4 == 3 ? 1 : 255) * area;
        out[i] = static_cast<std::uint8_t>((FSums[i] + whole / 2) / whole);
    }
    // What a row straddling the edge gave to the next target row becomes the start of that row's
    // sums.
    FSums.swap(FNext);
    std::fill(FNext.begin(), FNext.end(), 0);
}

QImage TRowReducer::Take()
{
    // Add flushes only when a later target row begins, so the last one is still waiting here.
    if (FTarget != FSource)
        Flush();
    // Opaque pixels of either form are RGB32's own.
    if (FOpaque)
        FImage.reinterpretAsFormat(QImage::Format_RGB32);
    return std::move(FImage);
}
