/*
 * Converts a list of paths to CR LF text and back, and carries that text to and from disk. Reading
 * and writing wrap the two pure conversions, so the format is settled without touching a file.
 */
#include "playlist/ListFile.h"

#include "utils/AtomicFile.h"
#include "utils/RegularFile.h"
#include "utils/TextLines.h"

#include <stdexcept>

namespace {
// A list of a million long paths; anything larger is not a list.
constexpr std::uint64_t MaxListFileSize = std::uint64_t{256} << 20;
} // namespace

std::string FormatListFile(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
    {
        bytes += line;
        // For example, {"a", "b"} becomes "a\r\nb\r\n", six bytes.
        bytes += "\r\n";
    }
    return bytes;
}

std::vector<std::string> ParseListFile(std::string_view bytes)
{
    return SplitTextLines(bytes);
}

void WriteListFile(const std::string& path, const std::vector<std::string>& lines)
{
    WriteFileAtomically(path, FormatListFile(lines));
}

std::vector<std::string> ReadListFile(const std::string& path)
{
    try
    {
        return ParseListFile(ReadRegularFile(path, MaxListFileSize));
    }
    catch (const std::runtime_error& e)
    {
        // Only std::runtime_error gains the path; std::bad_alloc, for one, passes through
        // unchanged.
        throw std::runtime_error("Cannot open file \"" + path + "\". " + e.what());
    }
}
