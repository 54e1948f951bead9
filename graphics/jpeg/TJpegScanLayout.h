#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Where the scans of a progressive JPEG lie in its bytes, so that several decoders can each read
// a share of the scans: a decoder of some scans reads the file's header, every table defined
// before its first scan, then its scans and an end-of-image marker.
class TJpegScanLayout
{
public:
    using TBytes = std::span<const std::uint8_t>;

    struct TScan
    {
        std::size_t TablesBegin = 0; // the table segments just before the scan's own marker
        std::size_t Begin = 0;       // the scan's marker
        std::size_t End = 0;         // past its entropy-coded data
        std::vector<int> Components; // indexes into the frame's components
        int Ss = 0, Se = 0, Ah = 0, Al = 0;
    };

    // The layout of a progressive Huffman-coded file whose markers, scans and order of
    // refinement are all sound, which ends with its end-of-image marker and has at most 64
    // scans; nothing for any other file (such files go to the one-decoder path, which reports
    // their faults).
    static std::optional<TJpegScanLayout> Read(TBytes data);

    const std::vector<TScan>& Scans() const { return FScans; }
    int ComponentCount() const { return FComponentCount; }

    // Whether scan `later` is decoded behind the earlier scan `earlier`: where they share a
    // component. Scans of one component with bands apart need no order, but decoded side by side
    // they would write the same blocks (and fault in the same fresh pages) at the same time.
    bool Needs(std::size_t later, std::size_t earlier) const;

    // The bytes a decoder of scans [first, last) reads, in order.
    std::vector<TBytes> Stream(std::size_t first, std::size_t last) const;

    // The first scan of each of at most `most` groups of consecutive scans: the first group ends
    // where every component has had a scan (its decoder knows every component's tables), the
    // other scans are grouped by their bytes, largest alone.
    std::vector<std::size_t> Groups(std::size_t most) const;

private:
    TBytes FData;
    std::size_t FHeaderEnd = 0; // the first scan's marker
    int FComponentCount = 0;
    std::vector<TScan> FScans;
};
