// A decoder worker's answer with the add dialog's preview, as the program reads it: a worker that
// a hostile picture has taken over can send any bytes, which give a picture or an error and are
// never read past their end.
#include "graphics/PreviewWorker.h"
#include "tests/fuzz/FuzzApplication.h"

#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try
    {
        const TPicture picture = ReadPreviewAnswer(std::string(reinterpret_cast<const char*>(data), size));
        if (!picture.Image.isNull())
            (void)picture.Image.pixel(picture.Image.width() - 1, picture.Image.height() - 1);
    }
    catch (const std::runtime_error&)
    {}
    return 0;
}
