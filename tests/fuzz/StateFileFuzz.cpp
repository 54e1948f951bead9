// The state file: refused, or a state whose playback order, brought back over its entries, only
// ever names one of them.
#include "settings/TStateFile.h"
#include "wallpaper/TPlayOrder.h"

#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TSessionState state;
    try
    {
        state = TStateFile::Parse(std::string(reinterpret_cast<const char*>(data), size));
    }
    catch (const std::runtime_error&)
    {
        return 0;
    }
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(state.Entries.size(), 1000));
    TPlayOrder order(7);
    order.Restore(state.Order, count);
    for (int change = 0; change < 3; ++change)
    {
        const std::int32_t entry = order.Upcoming(count);
        if (count > 0 ? entry < 0 || entry >= count : entry != -1)
            std::abort();
        order.Advance(entry);
    }
    if (TStateFile::Parse(TStateFile::Format(state)).Entries != state.Entries)
        std::abort();
    return 0;
}
