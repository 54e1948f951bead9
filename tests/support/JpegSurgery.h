#pragma once

#include "tests/support/WriteJpeg.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

// Small JPEGs made by libjpeg and the surgery that makes hostile files of them: segments found,
// scan headers replaced, segments put in.

// A scan of a script: the components, the band of coefficients and the bits.
inline jpeg_scan_info ScriptScan(std::vector<int> components, int ss, int se, int ah, int al)
{
    jpeg_scan_info scan{};
    scan.comps_in_scan = static_cast<int>(components.size());
    for (std::size_t c = 0; c < components.size(); ++c)
        scan.component_index[c] = components[c];
    scan.Ss = ss;
    scan.Se = se;
    scan.Ah = ah;
    scan.Al = al;
    return scan;
}

enum class TJpegBase
{
    Progressive, // colour 4:2:0, the usual script: interleaved DC scans, refinements
    Baseline,    // colour 4:2:0, one scan
    Separate,    // colour, luma sampled 4 x 4, each component's DC in a scan of its own
};

inline std::string JpegBase(TJpegBase kind)
{
    static const jpeg_scan_info separate[] = {
        ScriptScan({0}, 0, 0, 0, 1),  ScriptScan({1}, 0, 0, 0, 1),  ScriptScan({2}, 0, 0, 0, 1),
        ScriptScan({0}, 1, 63, 0, 0), ScriptScan({1}, 1, 63, 0, 0), ScriptScan({2}, 1, 63, 0, 0),
        ScriptScan({0}, 0, 0, 1, 0),  ScriptScan({1}, 0, 0, 1, 0),  ScriptScan({2}, 0, 0, 1, 0)};
    return WriteJpeg(
        64, 48, 3, JCS_RGB,
        [kind](jpeg_compress_struct& info) {
            jpeg_set_quality(&info, 75, TRUE);
            if (kind == TJpegBase::Progressive)
                jpeg_simple_progression(&info);
            if (kind == TJpegBase::Separate)
            {
                info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 4;
                info.scan_info = separate;
                info.num_scans = static_cast<int>(std::size(separate));
            }
        },
        [](int y, unsigned char* row) {
            for (int x = 0; x < 64; ++x)
            {
                row[3 * x] = static_cast<unsigned char>(x * 4);
                row[3 * x + 1] = static_cast<unsigned char>(y * 5);
                row[3 * x + 2] = static_cast<unsigned char>((x ^ y) * 3);
            }
        });
}

// Where the n-th segment of a marker begins (its 0xFF), its data passed over; npos if none.
inline std::size_t Segment(const std::string& file, std::uint8_t marker, int nth = 0)
{
    for (std::size_t at = 2; at + 4 <= file.size();)
    {
        const auto code = static_cast<std::uint8_t>(file[at + 1]);
        if (static_cast<std::uint8_t>(file[at]) != 0xFF || code == 0x00 || (code >= 0xD0 && code <= 0xD7) ||
            code == 0xFF)
        {
            ++at;
            continue;
        }
        if (code == 0xD9)
            break;
        if (code == marker && nth-- == 0)
            return at;
        at += 2 + (std::size_t{static_cast<std::uint8_t>(file[at + 2])} << 8 |
                   static_cast<std::uint8_t>(file[at + 3]));
    }
    return std::string::npos;
}

inline std::uint8_t& Byte(std::string& file, std::size_t at)
{
    return reinterpret_cast<std::uint8_t&>(file.at(at));
}

// The n-th scan's header replaced: components as (id, tables) pairs, then Ss, Se, Ah << 4 | Al.
inline void SetScan(std::string& file, int nth, const std::vector<std::pair<int, int>>& components, int ss,
                    int se, int ahAl)
{
    const std::size_t at = Segment(file, 0xDA, nth);
    const std::size_t oldLength = static_cast<std::size_t>(Byte(file, at + 2) << 8 | Byte(file, at + 3));
    std::string header = {'\xFF', '\xDA', '\0', static_cast<char>(6 + 2 * components.size()),
                          static_cast<char>(components.size())};
    for (const auto& [id, tables] : components)
        header += {static_cast<char>(id), static_cast<char>(tables)};
    header += {static_cast<char>(ss), static_cast<char>(se), static_cast<char>(ahAl)};
    file.replace(at, 2 + oldLength, header);
}

// A segment put in before the n-th scan.
inline void InsertBeforeScan(std::string& file, int nth, const std::string& segment)
{
    file.insert(Segment(file, 0xDA, nth), segment);
}
