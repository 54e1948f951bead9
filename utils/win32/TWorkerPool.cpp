#include "utils/TWorkerPool.h"

#include <utility>

// Windows has no worker processes yet: the program decodes in its own process there.

TWorkerPool::TWorkerPool(std::string program) : FProgram(std::move(program)) {}

TWorkerPool::~TWorkerPool() = default;

// Only an owner of workers deletes them; there are none here.
class TWorkerPool::TWorker
{};

bool TWorkerPool::Supported()
{
    return false;
}

TWorkerPool::TMessage TWorkerPool::Run(const TMessage&, char, const TAsker&)
{
    throw std::runtime_error("This system runs no decoder processes");
}

void TWorkerPool::AbandonRunning() {}

void TWorkerPool::EndIdle() {}

void TWorkerPool::EndAll() {}

std::vector<int> TWorkerPool::Running() const
{
    return {};
}

int TWorkerPool::Serve(const TServe&)
{
    return 1;
}

TWorkerPool::TMessage TWorkerPool::Ask(const TMessage&)
{
    return {};
}

void TWorkerPool::LimitCpuTime(int) {}
