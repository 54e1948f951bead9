// A decoder worker's answer with a thumbnail, as the program reads it: a worker that a hostile
// picture has taken over can send any bytes, which give a record or an error and are never read
// past their end.
#include "playlist/ThumbnailWorker.h"
#include "tests/fuzz/FuzzApplication.h"

#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try
    {
        const TIntakeResult result =
            ReadThumbnailAnswer(std::string(reinterpret_cast<const char*>(data), size));
        if (result.Info && !result.Info->Thumbnail.isNull())
            (void)result.Info->Thumbnail.pixel(result.Info->Thumbnail.width() - 1,
                                               result.Info->Thumbnail.height() - 1);
    }
    catch (const std::runtime_error&)
    {}
    return 0;
}
