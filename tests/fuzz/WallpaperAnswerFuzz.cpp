// A decoder worker's answer with a wallpaper's bitmap, as the program reads it: any bytes, and
// shared memory of any size or none, give a bitmap inside that memory or an error. The input's
// first three bytes are the memory's size (0xFFFFFF: none comes along), the rest the answer.
#include "utils/TSharedMemory.h"
#include "wallpaper/WallpaperWorker.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::size_t memorySize = std::size_t{data[0]} << 16 | std::size_t{data[1]} << 8 | data[2];
    TWorkerService::TPayload answer{std::string(reinterpret_cast<const char*>(data) + 3, size - 3), -1};
    if (memorySize != 0xFFFFFF)
        answer.SharedMemory = TSharedMemory::Create(memorySize).TakeHandle();
    try
    {
        const QImage bitmap = ReadWallpaperAnswer(answer);
        if (bitmap.isNull() || static_cast<std::size_t>(bitmap.sizeInBytes()) > memorySize)
            std::abort();
        (void)bitmap.pixel(bitmap.width() - 1, bitmap.height() - 1);
    }
    catch (const std::runtime_error&)
    {
        TSharedMemory::Close(answer.SharedMemory);
    }
    return 0;
}
