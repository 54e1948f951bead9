// A decoder worker's messages about the decode budget, as the program answers them: whatever a
// worker taken over by a hostile picture asks, the program's budget is never held past its
// capacity, an answer never waits for ever, and all of it is back when the request ends. The
// input is a series of messages: a type byte, a length byte and that many bytes.
#include "graphics/TBudgetBroker.h"

#include <algorithm>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TDecodeBudget& budget = TDecodeBudget::Shared();
    {
        TBudgetBroker broker;
        for (std::size_t at = 0; at + 2 <= size;)
        {
            const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
            const TWorkerPool::TMessage asked{
                static_cast<char>(data[at]),
                std::string(reinterpret_cast<const char*>(data) + at + 2, length), -1};
            at += 2 + length;
            (void)broker.Answer(asked);
            if (budget.InUse() < 0 || budget.InUse() > budget.Capacity())
                std::abort();
        }
    }
    if (budget.InUse() != 0)
        std::abort();
    return 0;
}
