// The PNG chunk walk before the decoder: it refuses or passes, never reads outside the file.
#include "graphics/PngChunkCheck.h"

#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try
    {
        CheckPngChunks(data, size);
    }
    catch (const std::runtime_error&)
    {}
    return 0;
}
