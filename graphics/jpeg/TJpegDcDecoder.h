#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// JPEGs at an eighth of their size, for thumbnails. An eighth is one pixel per 8 x 8 block, the
// block's DC coefficient. A progressive file sends every block's DC in its DC scans and their
// refinements: only those are decoded, the detail the thumbnail cannot show is passed over by its
// markers, and the memory is one value per block instead of the 128 bytes per block libjpeg keeps
// for it. A sequential file's detail must still be read to find the next block, but it is passed
// over whole coefficients, up to four per table look-up, never decoded, transformed or upsampled.
// Every file is first read by TJpegMarkerReader, so that no file libjpeg refuses is taken.
class TJpegDcDecoder
{
public:
    // The picture at `size`, if the file is an 8-bit Huffman-coded JPEG that an eighth of its size
    // covers (each side at least `size`'s); nothing otherwise, if libjpeg would refuse it or if
    // its data is damaged, so that the ordinary decoder reads it and reports its error.
    static std::optional<QImage> Decode(const QByteArray& data, QSize size);
    // One component's DC coefficients over its own blocks, row after row, and its DC step.
    struct TDcPlane
    {
        int Quant = 0;
        int BlocksWide = 0, BlocksHigh = 0;
        std::vector<std::int16_t> Dc;
    };
    // What Decode reads of the file, each component's DC as libjpeg would have it; nothing where
    // Decode gives nothing.
    static std::optional<std::vector<TDcPlane>> ReadDcPlanes(const QByteArray& data);
    // Whether the header is one Decode takes for `size` (the data may still prove damaged).
    static bool Takes(const QByteArray& data, QSize size);

    // A file whose frame header is read once: whether Decode takes it, then the decode, which
    // reads on from the header. Decodes once; the bytes must outlive it.
    class TOpenedFile
    {
    public:
        explicit TOpenedFile(const QByteArray& data);
        ~TOpenedFile();
        TOpenedFile(TOpenedFile&&) noexcept;
        TOpenedFile& operator=(TOpenedFile&&) noexcept;

        // The picture's size as stored, from its frame header; empty where our reader refuses the
        // file (libjpeg may still read it).
        QSize Size() const;
        bool Takes(QSize size) const;
        std::optional<QImage> Decode(QSize size);

    private:
        struct TState;
        std::unique_ptr<TState> F;
    };
    // What Decode holds besides the file: the DC values, the eighth-size picture and the reader.
    static std::int64_t Cost(QSize own)
    {
        return std::int64_t{own.width() / 8 + 2} * (own.height() / 8 + 2) * 12 + ReaderBytes;
    }
    static constexpr std::int64_t ReaderBytes = std::int64_t{80} << 10;
};
