#include "graphics/TBudgetBroker.h"

#include "utils/TMessageReader.h"
#include "utils/TMessageWriter.h"

#include <algorithm>

namespace {

constexpr char ReserveType = 'B', GrowType = 'G', GiveBackType = 'F', AnswerType = 'b';

TWorkerPool::TMessage Asked(char type, std::int64_t bytes)
{
    return {type, TMessageWriter().Put<std::int64_t>(bytes).Bytes(), -1};
}

bool Granted(const TWorkerPool::TMessage& answer)
{
    TMessageReader reader(answer.Bytes);
    return answer.Type == AnswerType && reader.Get<std::uint8_t>() != 0;
}

} // namespace

void TBudgetBroker::Reserve(std::int64_t bytes)
{
    (void)TWorkerPool::Ask(Asked(ReserveType, bytes));
}

bool TBudgetBroker::TryGrow(std::int64_t more)
{
    return Granted(TWorkerPool::Ask(Asked(GrowType, more)));
}

void TBudgetBroker::GiveBack(std::int64_t bytes)
{
    (void)TWorkerPool::Ask(Asked(GiveBackType, bytes));
}

TWorkerPool::TMessage TBudgetBroker::Answer(const TWorkerPool::TMessage& asked)
{
    TDecodeBudget& budget = TDecodeBudget::Shared();
    bool granted = true;
    try
    {
        TMessageReader reader(asked.Bytes);
        // Never more than one budget, whatever a worker asks.
        const std::int64_t bytes = std::clamp<std::int64_t>(reader.Get<std::int64_t>(), 0, budget.Capacity());
        switch (asked.Type)
        {
        case ReserveType:
            // A decode gives back what it holds before it waits (TPictureFile), so only a worker
            // gone wrong asks again while holding: waiting then could end only when this very
            // request gives back, which it cannot while it waits. It is granted what is free now.
            if (Holding())
                granted = budget.TryGrow(FHeld.back(), bytes);
            else
                FHeld.push_back(budget.Reserve(bytes));
            break;
        case GrowType:
            granted = !FHeld.empty() && budget.TryGrow(FHeld.back(), bytes);
            break;
        case GiveBackType: {
            std::int64_t left = bytes;
            for (auto it = FHeld.rbegin(); it != FHeld.rend() && left > 0; ++it)
            {
                const std::int64_t part = std::min(left, it->Bytes());
                it->Release(part);
                left -= part;
            }
            break;
        }
        default:
            granted = false;
        }
    }
    catch (const std::exception&)
    {
        granted = false;
    }
    return {AnswerType, TMessageWriter().Put<std::uint8_t>(granted ? 1 : 0).Bytes(), -1};
}

bool TBudgetBroker::Holding() const
{
    return std::any_of(FHeld.begin(), FHeld.end(),
                       [](const TDecodeBudget::TReservation& held) { return held.Bytes() > 0; });
}
