/*
 * Maps where each scan of a progressive JPEG starts and ends, then cuts the file into shares for
 * separate decoders. Read() drives a TJpegMarkerReader to the end and gives a layout only if each
 * coefficient is refined down to bit 0. Groups() then proposes where shares begin, and Stream()
 * lists the byte ranges for one share. The layout and its streams are views, so the caller's bytes
 * must outlive them.
 */
#include "graphics/jpeg/TJpegScanLayout.h"

#include "graphics/jpeg/TJpegMarkerReader.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::uint8_t EndOfImage[2] = {0xFF, 0xD9};
// Encoders write about ten scans; a file of many more is left to one decoder.
constexpr std::size_t MostScans = 64;
} // namespace

std::optional<TJpegScanLayout> TJpegScanLayout::Read(TBytes data)
{
    TJpegMarkerReader reader(data);
    TJpegScanLayout layout;
    layout.FData = data;
    // Per component and coefficient, the bit position it is known to (-1: not yet coded).
    std::vector<std::array<int, 64>> known;
    std::size_t tablesBegin = 0;
    for (;;)
    {
        const TJpegMarkerReader::TStep step = reader.Next();
        if (!layout.FScans.empty())
        {
            // The previous scan's data ends at the marker that follows it.
            layout.FScans.back().End = reader.DataEnd();
            // Tables between two scans start right where the earlier scan's data stops.
            tablesBegin = reader.DataEnd();
        }
        if (step == TJpegMarkerReader::TStep::Refused || reader.Extraneous() || reader.CutShort())
            return {};
        if (step == TJpegMarkerReader::TStep::End)
            break;
        if (step == TJpegMarkerReader::TStep::Frame)
        {
            const auto& frame = reader.Frame();
            // The marker reader matches scans to the first four components only, so a fifth could
            // not be completed.
            if (!frame.Progressive || frame.Components.size() > 4)
                return {};
            std::array<int, 64> none;
            none.fill(-1);
            known.assign(frame.Components.size(), none);
            continue;
        }
        const TJpegMarkerReader::TScan& header = reader.Scan();
        TScan scan;
        for (const auto& c : header.Components)
            scan.Components.push_back(c.Index);
        scan.Ss = header.Ss;
        scan.Se = header.Se;
        scan.Ah = header.Ah;
        scan.Al = header.Al;
        // What libjpeg would warn of as an order out of place.
        const bool dc = scan.Ss == 0;
        for (const int c : scan.Components)
        {
            auto& bits = known[static_cast<std::size_t>(c)];
            if (!dc && bits[0] < 0)
                return {};
            for (int k = scan.Ss; k <= scan.Se; ++k)
            {
                // A scan must take up at the bit where the last one left off, with -1 counted as
                // 0. A first scan with Ah 0 and Al 1 stores 1; the refinement with Ah 1 and Al 0
                // then passes and stores 0.
                if (scan.Ah != std::max(bits[static_cast<std::size_t>(k)], 0))
                    return {};
                bits[static_cast<std::size_t>(k)] = scan.Al;
            }
        }
        scan.Begin = header.Begin;
        // The first scan's tables lie inside the header part, so its own range of tables is empty.
        scan.TablesBegin = layout.FScans.empty() ? header.Begin : tablesBegin;
        if (layout.FScans.empty())
            layout.FHeaderEnd = header.Begin;
        if (layout.FScans.size() == MostScans)
            return {};
        layout.FScans.push_back(std::move(scan));
    }
    // Every coefficient refined to its last bit: a file that stops short of that is drawn with
    // smoothing the one-decoder path alone applies.
    if (layout.FScans.empty())
        return {};
    for (const auto& bits : known)
        if (std::any_of(bits.begin(), bits.end(), [](int bit) { return bit != 0; }))
            return {};
    layout.FComponentCount = static_cast<int>(known.size());
    return layout;
}

bool TJpegScanLayout::Needs(std::size_t later, std::size_t earlier) const
{
    const TScan& a = FScans[later];
    const TScan& b = FScans[earlier];
    return std::any_of(a.Components.begin(), a.Components.end(), [&](int c) {
        return std::find(b.Components.begin(), b.Components.end(), c) != b.Components.end();
    });
}

// Needs first < last, with last at most the number of scans. Stream(3, 5) gives the header, the
// tables of scans 1 and 2, one run from scan 3's tables to the end of scan 4, and an end marker.
// File order matters: a table defined again must replace the earlier one.
std::vector<TJpegScanLayout::TBytes> TJpegScanLayout::Stream(std::size_t first, std::size_t last) const
{
    std::vector<TBytes> parts{FData.subspan(0, FHeaderEnd)};
    for (std::size_t s = 1; s < first; ++s)
        if (FScans[s].TablesBegin < FScans[s].Begin)
            parts.push_back(FData.subspan(FScans[s].TablesBegin, FScans[s].Begin - FScans[s].TablesBegin));
    parts.push_back(
        FData.subspan(FScans[first].TablesBegin, FScans[last - 1].End - FScans[first].TablesBegin));
    parts.emplace_back(EndOfImage, sizeof EndOfImage);
    return parts;
}

std::vector<std::size_t> TJpegScanLayout::Groups(std::size_t most) const
{
    std::vector<bool> seen(static_cast<std::size_t>(FComponentCount), false);
    std::size_t first = 0;
    while (first < FScans.size() && std::find(seen.begin(), seen.end(), false) != seen.end())
    {
        for (const int c : FScans[first].Components)
            seen[static_cast<std::size_t>(c)] = true;
        ++first;
    }
    std::vector<std::size_t> starts{0};
    // Scan 0 is listed already, so this starts at 1 even if no scan was counted above.
    for (std::size_t s = std::max<std::size_t>(first, 1); s < FScans.size(); ++s)
        starts.push_back(s);
    const auto bytes = [&](std::size_t g) {
        const std::size_t end = g + 1 < starts.size() ? starts[g + 1] : FScans.size();
        return FScans[end - 1].End - FScans[starts[g]].Begin;
    };
    // Too many groups: the two neighbours smallest together become one.
    while (starts.size() > std::max<std::size_t>(most, 1))
    {
        // best is the right-hand group of the pair, and erasing its start joins it to its left
        // neighbour. Groups of 50, 10, 5 and 20 bytes with most 3 have pair sums 60, 15 and 25, so
        // the middle two merge; on a tie the earlier pair wins.
        std::size_t best = 1;
        for (std::size_t g = 2; g < starts.size(); ++g)
            if (bytes(g - 1) + bytes(g) < bytes(best - 1) + bytes(best))
                best = g;
        starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return starts;
}
