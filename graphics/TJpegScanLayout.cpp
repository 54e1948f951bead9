/*
 * Splits a progressive JPEG into its scans by walking the markers, without decoding coefficients,
 * so that runs of scans can go to separate decoders. Read checks the structure and records where
 * each scan and the tables before it lie; Groups, Stream and Needs work from that record. Groups
 * picks the scan numbers at which runs start, Stream turns a run into byte pieces that together
 * form a JPEG, and Needs tells whether two scans share a component. SequentialHeaderEnd stands
 * apart: it walks a baseline or extended file's header and keeps nothing.
 */
#include "graphics/TJpegScanLayout.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
constexpr std::uint8_t Soi = 0xD8, Eoi = 0xD9, Sos = 0xDA, Sof2 = 0xC2;
// Static storage, because Stream returns a view of these two bytes that is used after the call.
constexpr std::uint8_t EndOfImage[2] = {0xFF, Eoi};
// Encoders write about ten scans; a file of many more is left to one decoder.
constexpr std::size_t MostScans = 64;

// Segments that may stand between scans and that a decoder of later scans must also read.
bool TableSegment(std::uint8_t marker)
{
    return marker == 0xC4 /* Huffman tables */ || marker == 0xDB /* quantisation tables */ ||
           marker == 0xDD /* restart interval */ || marker == 0xFE /* comment */ ||
           (marker >= 0xE0 && marker <= 0xEF) /* application data */;
}

// Past the entropy-coded data from `at`: up to the next marker, stuffed bytes and restart markers
// being part of the data. The size of the data where no marker follows.
std::size_t EntropyEnd(std::span<const std::uint8_t> data, std::size_t at)
{
    while (at + 1 < data.size())
    {
        // The last byte is left out of the search, so a 0xFF that is found has a byte after it to
        // tell data from a marker.
        const void* mark = std::memchr(data.data() + at, 0xFF, data.size() - at - 1);
        if (mark == nullptr)
            break;
        at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(mark) - data.data());
        if (data[at + 1] == 0x00 || (data[at + 1] >= 0xD0 && data[at + 1] <= 0xD7))
            at += 2;
        else if (data[at + 1] == 0xFF)
            ++at; // fill bytes before a marker
        else
            return at;
    }
    return data.size();
}
} // namespace

std::optional<TJpegScanLayout> TJpegScanLayout::Read(TBytes data)
{
    if (data.size() < 4 || data[0] != 0xFF || data[1] != Soi)
        return {};
    TJpegScanLayout layout;
    // Stream cuts its pieces out of these bytes, so they must outlive the layout and the pieces.
    layout.FData = data;
    std::vector<int> ids;
    // Per component and coefficient, the bit position it is known to (-1: not yet coded).
    std::vector<std::array<int, 64>> known;
    std::size_t at = 2, tablesBegin = 2;
    for (;;)
    {
        if (at + 1 >= data.size() || data[at] != 0xFF)
            return {};
        // Stops on the last 0xFF of a run of fill bytes, so that at + 1 is the marker code.
        while (at + 1 < data.size() && data[at + 1] == 0xFF)
            ++at;
        if (at + 1 >= data.size())
            return {};
        const std::uint8_t marker = data[at + 1];
        if (marker == Eoi)
            break;
        if (at + 4 > data.size())
            return {};
        const std::size_t length = std::size_t{data[at + 2]} << 8 | data[at + 3];
        const std::size_t body = at + 4, end = at + 2 + length;
        // The length counts its own two bytes but not the marker, hence the minimum of 2. From
        // here on, reads inside the segment need only be checked against the length.
        if (length < 2 || end > data.size())
            return {};
        if (marker == Sof2)
        {
            if (!ids.empty() || length < 8)
                return {};
            // The exact length makes the id reads below stay in the segment: three components need
            // 8 + 3 * 3 = 17.
            const std::size_t count = data[body + 5];
            if (count < 1 || count > 4 || length != 8 + 3 * count)
                return {};
            for (std::size_t c = 0; c < count; ++c)
            {
                const int id = data[body + 6 + 3 * c];
                if (std::find(ids.begin(), ids.end(), id) != ids.end())
                    return {};
                ids.push_back(id);
            }
            std::array<int, 64> none;
            none.fill(-1);
            known.assign(count, none);
        }
        else if (marker == Sos)
        {
            // A segment of length 2 at the very end of the data has no body, so the count byte is
            // tested before it is read.
            const std::size_t count = body < data.size() ? data[body] : 0;
            if (ids.empty() || count < 1 || count > 4 || length != 6 + 2 * count)
                return {};
            TScan scan;
            for (std::size_t c = 0; c < count; ++c)
            {
                const auto found = std::find(ids.begin(), ids.end(), data[body + 1 + 2 * c]);
                if (found == ids.end())
                    return {};
                // Scans keep the component's position in the frame, not its id, since ids may be
                // any byte while positions index the known table and the seen flags in Groups.
                const int index = static_cast<int>(found - ids.begin());
                if (std::find(scan.Components.begin(), scan.Components.end(), index) != scan.Components.end())
                    return {};
                scan.Components.push_back(index);
            }
            // Three bytes follow the component pairs: first coefficient, last coefficient, then
            // two half-bytes, the previous and the new bit position. 0x21 gives Ah 2 and Al 1.
            const std::size_t p = body + 1 + 2 * count;
            scan.Ss = data[p];
            scan.Se = data[p + 1];
            scan.Ah = data[p + 2] >> 4;
            scan.Al = data[p + 2] & 15;
            // What the decoder refuses, then what it would warn of as an order out of place.
            const bool dc = scan.Ss == 0;
            // DC travels alone, an AC band belongs to a single component, and a refinement adds
            // exactly one bit, so Ah 2 demands Al 1.
            if ((dc && scan.Se != 0) || (!dc && (scan.Ss > scan.Se || scan.Se > 63 || count != 1)) ||
                (scan.Ah != 0 && scan.Al != scan.Ah - 1) || scan.Al > 13)
                return {};
            for (const int c : scan.Components)
            {
                auto& bits = known[static_cast<std::size_t>(c)];
                // A component's AC is accepted only after its DC, which is why the first group in
                // Groups can supply the DC that later scans follow.
                if (!dc && bits[0] < 0)
                    return {};
                for (int k = scan.Ss; k <= scan.Se; ++k)
                {
                    // A scan must continue from the bit already reached, with -1 counting as 0. A
                    // first pass with Ah 0, Al 1 leaves 1; the next must then have Ah 1, Al 0, and
                    // leaves 0.
                    if (scan.Ah != std::max(bits[static_cast<std::size_t>(k)], 0))
                        return {};
                    bits[static_cast<std::size_t>(k)] = scan.Al;
                }
            }
            scan.Begin = at;
            // The first scan's tables are part of the header, so its range is empty; a later
            // scan's tables start where the previous scan's data ended.
            scan.TablesBegin = layout.FScans.empty() ? at : tablesBegin;
            scan.End = EntropyEnd(data, end);
            if (scan.End + 1 >= data.size())
                return {}; // cut short
            if (layout.FScans.empty())
                layout.FHeaderEnd = at;
            if (layout.FScans.size() == MostScans)
                return {};
            layout.FScans.push_back(std::move(scan));
            // The next segment starts after the entropy-coded data, not at the end of the scan
            // header, so the step at the loop's foot is skipped.
            at = tablesBegin = layout.FScans.back().End;
            continue;
        }
        else if (!TableSegment(marker))
            return {}; // another kind of frame, arithmetic coding, a marker out of place
        at = end;
    }
    // Every coefficient refined to its last bit: a file that stops short of that is drawn with
    // smoothing the one-decoder path alone applies.
    if (layout.FScans.empty())
        return {};
    // Coefficients that no scan sent are still -1 and fail here too.
    for (const auto& bits : known)
        if (std::any_of(bits.begin(), bits.end(), [](int bit) { return bit != 0; }))
            return {};
    layout.FComponentCount = static_cast<int>(ids.size());
    return layout;
}

// Gives the offset of the first entropy-coded byte, or 0 unless the first scan holds as many
// components as the frame. Progressive frames end the walk with 0.
std::size_t TJpegScanLayout::SequentialHeaderEnd(TBytes data)
{
    if (data.size() < 4 || data[0] != 0xFF || data[1] != Soi)
        return 0;
    std::size_t components = 0;
    for (std::size_t at = 2; at + 4 <= data.size();)
    {
        if (data[at] != 0xFF)
            return 0;
        const std::uint8_t marker = data[at + 1];
        const std::size_t length = std::size_t{data[at + 2]} << 8 | data[at + 3];
        const std::size_t end = at + 2 + length;
        // At least 3, so that the scan's component count at at + 4 lies inside the segment.
        if (length < 3 || end > data.size())
            return 0;
        if (marker == 0xC0 || marker == 0xC1) // baseline, extended
        {
            if (components != 0 || length < 8)
                return 0;
            components = data[at + 9];
        }
        else if (marker == Sos)
            return components != 0 && data[at + 4] == components ? end : 0;
        else if (!TableSegment(marker))
            return 0;
        at = end;
    }
    return 0;
}

// Sharing a component is enough, even where the coefficient bands differ.
bool TJpegScanLayout::Needs(std::size_t later, std::size_t earlier) const
{
    const TScan& a = FScans[later];
    const TScan& b = FScans[earlier];
    return std::any_of(a.Components.begin(), a.Components.end(), [&](int c) {
        return std::find(b.Components.begin(), b.Components.end(), c) != b.Components.end();
    });
}

// Covers scans first up to but not including last; first must be below last, and last at most the
// number of scans.
std::vector<TJpegScanLayout::TBytes> TJpegScanLayout::Stream(std::size_t first, std::size_t last) const
{
    // Tables stay in force until redefined, so those ahead of skipped scans are still sent, in
    // file order, while the skipped scans' data is left out.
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
    // The first group runs until each component has appeared, so it includes the DC of them all;
    // each scan after it starts a group of its own.
    std::vector<bool> seen(static_cast<std::size_t>(FComponentCount), false);
    std::size_t first = 0;
    while (first < FScans.size() && std::find(seen.begin(), seen.end(), false) != seen.end())
    {
        for (const int c : FScans[first].Components)
            seen[static_cast<std::size_t>(c)] = true;
        ++first;
    }
    std::vector<std::size_t> starts{0};
    for (std::size_t s = std::max<std::size_t>(first, 1); s < FScans.size(); ++s)
        starts.push_back(s);
    const auto bytes = [&](std::size_t g) {
        const std::size_t end = g + 1 < starts.size() ? starts[g + 1] : FScans.size();
        return FScans[end - 1].End - FScans[starts[g]].Begin;
    };
    // Too many groups: the two neighbours smallest together become one.
    while (starts.size() > std::max<std::size_t>(most, 1))
    {
        // Group best is joined to the one before it. With sizes 50, 10, 20, 90 the sums are 60, 30
        // and 110, so best is 2 and erasing that start leaves 50, 30, 90 or slightly more, for
        // tables in between. On a tie the earlier pair wins.
        std::size_t best = 1;
        for (std::size_t g = 2; g < starts.size(); ++g)
            if (bytes(g - 1) + bytes(g) < bytes(best - 1) + bytes(best))
                best = g;
        starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return starts;
}
