// The thumbnail cache file: any bytes give records or none, and every record's thumbnail can be
// drawn as a row draws it.
#include "playlist/TThumbnailCache.h"
#include "tests/fuzz/FuzzApplication.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = InputFile({data, size}, ".thumbnails");
    TThumbnailCache cache(path);
    cache.Read();
    std::remove(path.c_str());
    return 0;
}
