#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Walks the markers of a Huffman-coded JPEG, frame and scan headers and the tables between them,
// refusing every file that libjpeg refuses when it sets up the frame and each scan (segment
// lengths, component counts and ids, sampling factors, blocks per MCU, the progression's Ss, Se,
// Ah and Al, tables defined before a scan uses them), and some that it reads only with a warning
// or in ways our own decoders do not follow (arithmetic coding, default tables, a file cut inside
// a marker segment). Our decoders read only files this reader has passed, and libjpeg decodes
// every such file without a fatal error; each scan's blocks are bounded by Frame() and Scan().
class TJpegMarkerReader
{
public:
    using TBytes = std::span<const std::uint8_t>;

    struct TComponent
    {
        int Id = 0, H = 1, V = 1, QuantTable = 0;
        int Quant = 0; // the DC quantisation step, taken at the component's first scan
        bool Latched = false;
    };
    struct TFrame
    {
        int Width = 0, Height = 0, MaxH = 1, MaxV = 1;
        bool Progressive = false;
        std::vector<TComponent> Components;
        // MCUs across and down of a scan of several components.
        int McusWide() const { return (Width + 8 * MaxH - 1) / (8 * MaxH); }
        int McusHigh() const { return (Height + 8 * MaxV - 1) / (8 * MaxV); }
        // A component's own blocks: those a scan of it alone holds.
        int OwnBlocksWide(const TComponent& c) const { return ((Width * c.H + MaxH - 1) / MaxH + 7) / 8; }
        int OwnBlocksHigh(const TComponent& c) const { return ((Height * c.V + MaxV - 1) / MaxV + 7) / 8; }
    };
    struct TScanComponent
    {
        int Index = 0; // into the frame's components
        int DcTable = 0, AcTable = 0;
    };
    struct TScan
    {
        std::vector<TScanComponent> Components;
        int Ss = 0, Se = 63, Ah = 0, Al = 0;
        std::size_t Begin = 0;     // the scan's marker
        std::size_t DataBegin = 0; // its entropy-coded data
        int BlocksInMcu = 0;       // 1 for a scan of one component
    };
    // One Huffman table as the file defines it.
    struct TTable
    {
        std::array<int, 17> Counts{}; // codes of each length, 1 to 16
        std::array<std::uint8_t, 256> Values{};
        bool Defined = false;
    };

    enum class TStep
    {
        Frame,   // Frame() was read
        Scan,    // Scan() was read; its data follows
        End,     // the end-of-image marker, or the file's end inside entropy-coded data
        Refused, // a file our decoders do not read
    };

    // The blocks an MCU holds at most, as libjpeg bounds them.
    static constexpr int MostBlocksInMcu = 10;

    explicit TJpegMarkerReader(TBytes data);

    // Reads on to the next frame or scan header (past the entropy-coded data of the scan before).
    TStep Next();

    const TFrame& Frame() const { return FFrame; }
    const TScan& Scan() const { return FScan; }
    const TTable& DcTable(int id) const { return FDc[static_cast<std::size_t>(id)]; }
    const TTable& AcTable(int id) const { return FAc[static_cast<std::size_t>(id)]; }
    int RestartInterval() const { return FRestartInterval; }
    bool Jfif() const { return FJfif; }
    int AdobeTransform() const { return FAdobeTransform; } // -1 without an Adobe segment
    // Where the last scan's entropy-coded data ends (its next marker); after the next step.
    std::size_t DataEnd() const { return FDataEnd; }
    // Whether bytes that are neither markers nor a scan's data were passed over, as libjpeg does
    // with a warning.
    bool Extraneous() const { return FExtraneous; }
    // Whether the file ended without its end-of-image marker.
    bool CutShort() const { return FCutShort; }
    // Whether the frame uses the colour transform of the file format's rules (three components).
    bool Colour() const;

private:
    bool ReadFrame(std::size_t body, std::size_t length, std::uint8_t marker);
    bool ReadScan(std::size_t at, std::size_t body, std::size_t length);
    bool ReadHuffman(std::size_t body, std::size_t length);
    bool ReadQuant(std::size_t body, std::size_t length);
    bool TableUsable(const TTable& table, bool dc) const;

    TBytes FData;
    std::size_t FAt = 0;
    bool FStarted = false, FInScan = false, FSawFrame = false, FExtraneous = false, FCutShort = false;
    TFrame FFrame;
    TScan FScan;
    std::array<TTable, 4> FDc{}, FAc{};
    std::array<int, 4> FQuantDc{};
    std::array<bool, 4> FQuantDefined{};
    int FRestartInterval = 0;
    bool FJfif = false;
    int FAdobeTransform = -1;
    std::size_t FDataEnd = 0;
};
