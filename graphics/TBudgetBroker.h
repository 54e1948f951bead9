#pragma once

#include "graphics/TDecodeBudget.h"
#include "utils/TWorkerPool.h"

#include <cstdint>
#include <vector>

// The decode budget shared between the program and its decoder workers. In a worker, the
// broker asks the program for every reservation; in the program, Answer grants them from the
// program's own budget for the request in hand, and whatever a worker still holds when its
// request ends (a worker that stopped never gives back) goes back with the broker.
class TBudgetBroker : public TDecodeBudget::TBroker
{
public:
    TBudgetBroker() = default;
    TBudgetBroker(const TBudgetBroker&) = delete;
    TBudgetBroker& operator=(const TBudgetBroker&) = delete;

    // The worker's side: asks the program.
    void Reserve(std::int64_t bytes) override;
    bool TryGrow(std::int64_t more) override;
    void GiveBack(std::int64_t bytes) override;

    // The program's side: answers a worker's message about the budget.
    TWorkerPool::TMessage Answer(const TWorkerPool::TMessage& asked);

private:
    bool Holding() const;

    std::vector<TDecodeBudget::TReservation> FHeld;
};
