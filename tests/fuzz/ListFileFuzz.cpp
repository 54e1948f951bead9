// A list file's lines: any bytes give lines, and lines written again read back the same.
#include "playlist/ListFile.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> lines =
        ParseListFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (ParseListFile(FormatListFile(lines)) != lines)
        std::abort();
    return 0;
}
