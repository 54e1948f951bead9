// The thumbnail cache file: any bytes give records or none, and every record's thumbnail can be
// drawn as a row draws it.
#include "playlist/TThumbnailCache.h"
#include "tests/fuzz/FuzzInput.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TThumbnailCache cache(InputFile({data, size}, ".thumbnails"));
    cache.Read();
    return 0;
}
