/*
 * Runs one picture request in a worker process and waits for its payload, answering the worker's
 * budget questions during the call from a broker that lives only that long. A stopped worker
 * reaches the caller as a translated runtime_error.
 */
#include "graphics/DecoderCall.h"

#include "graphics/TBudgetBroker.h"

#include <QCoreApplication>

#include <stdexcept>

TWorkerService::TPayload CallDecoder(TWorkerPool& pool, const TWorkerService& service,
                                     const std::string& path, int cpuSeconds, const std::string& details)
{
    try
    {
        // The worker's decode holds its cost from the program's budget, as one here would.
        TBudgetBroker budget;
        return service.Call(pool, path, cpuSeconds, details,
                            [&budget](const TWorkerPool::TMessage& asked) { return budget.Answer(asked); });
    }
    catch (const TWorkerPool::TStopped&)
    {
        // Only a stop is reworded here; any other exception from the call passes through
        // unchanged.
        throw std::runtime_error(
            QCoreApplication::translate("TPictureLoader",
                                        "The picture could not be decoded: the decoder stopped")
                .toStdString());
    }
}
