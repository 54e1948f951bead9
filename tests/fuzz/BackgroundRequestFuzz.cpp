// A request to the background process, as it reads one: any bytes give pictures or an error, and
// pictures taken write back to the same bytes. The first byte is the count of memory files that
// came with it.
#include "wallpaper/desktop/posix/BackgroundRequest.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    try
    {
        if (FormatBackgroundRequest(ParseBackgroundRequest(bytes, data[0])) != bytes)
            std::abort();
    }
    catch (const std::runtime_error&)
    {}
    return 0;
}
