#pragma once

#include "graphics/jpeg/TJpegMarkerReader.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <unistd.h>

// What the fuzz targets share: the input as the program's own types, and as a file.

inline QByteArray RawBytes(std::span<const std::uint8_t> bytes)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                   static_cast<qsizetype>(bytes.size()));
}

// The frame a JPEG's header declares (none: zero size).
inline TJpegMarkerReader::TFrame FirstFrame(std::span<const std::uint8_t> bytes)
{
    TJpegMarkerReader reader(bytes);
    for (;;)
        switch (reader.Next())
        {
        case TJpegMarkerReader::TStep::Frame:
            return reader.Frame();
        case TJpegMarkerReader::TStep::Scan:
            continue;
        default:
            return {};
        }
}

// Whether a JPEG's frame, where it has one, holds at most `pixels`.
inline bool SmallJpegFrame(std::span<const std::uint8_t> bytes, std::int64_t pixels)
{
    const TJpegMarkerReader::TFrame frame = FirstFrame(bytes);
    return std::int64_t{frame.Width} * frame.Height <= pixels;
}

// The input written to a file of this process's own, for the parsers that read files; the
// caller removes it.
inline std::string InputFile(std::span<const std::uint8_t> bytes, const char* extension)
{
    const std::string path = "/tmp/orvane-fuzz-" + std::to_string(::getpid()) + extension;
    if (std::FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}
