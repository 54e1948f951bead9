// The frame around every decoder worker's answer, as the program reads it: any bytes give the
// service's own bytes or an error, never a read past their end.
#include "utils/TWorkerService.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try
    {
        const TWorkerService::TPayload payload =
            TWorkerService::ReadAnswer({'t', std::string(reinterpret_cast<const char*>(data), size), -1});
        if (payload.Bytes.size() >= size)
            std::abort(); // the frame's own bytes came along
    }
    catch (const std::runtime_error&)
    {}
    return 0;
}
