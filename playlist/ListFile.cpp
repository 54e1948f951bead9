#include "playlist/ListFile.h"

#include "utils/AtomicFile.h"
#include "utils/TextLines.h"

std::string FormatListFile(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
    {
        bytes += line;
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
