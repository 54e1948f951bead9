/*
 * Frames requests and answers on both sides of the worker connection. Call packs a request and has
 * the pool run it; in the worker, ServeAll picks the service by the request's type and Answer
 * unpacks the frame, runs FServe and packs the result, which ReadAnswer opens back in the program.
 * The field order must match between Call and Answer, and between Answer and ReadAnswer, as the
 * bytes carry no field names.
 */
#include "utils/TWorkerService.h"

#include "utils/ProcessMemory.h"
#include "utils/TMessageWriter.h"
#include "utils/TSharedMemory.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <utility>

TWorkerService::TWorkerService(char request, char answer, TServe serve)
    : FRequest(request), FAnswer(answer), FServe(std::move(serve))
{}

TWorkerService::TPayload TWorkerService::Call(TWorkerPool& pool, const std::string& path, int cpuSeconds,
                                              const std::string& details,
                                              const TWorkerPool::TAsker& asker) const
{
    TMessageWriter request;
    // The details go last and without a length: whatever follows the path and the seconds is
    // theirs.
    request.PutString(path).Put<std::int32_t>(cpuSeconds).PutBytes(details.data(), details.size());
    return ReadAnswer(pool.Run({FRequest, request.Bytes(), -1}, FAnswer, asker));
}

TWorkerService::TPayload TWorkerService::ReadAnswer(TWorkerPool::TMessage answer)
{
    try
    {
        TMessageReader reader(answer.Bytes);
        const auto done = reader.Get<std::uint8_t>();
        const std::string error = reader.GetString();
        if (done != 1)
            throw std::runtime_error(done == 0 ? error : "A decoder's answer is not whole");
        // The bytes are copied before the handle is taken out, so if the copy throws, the handler
        // below still closes the handle.
        return {std::string(reader.Rest()), std::exchange(answer.SharedMemory, -1)};
    }
    catch (...)
    {
        TSharedMemory::Close(answer.SharedMemory);
        throw;
    }
}

TWorkerPool::TMessage TWorkerService::Answer(const TWorkerPool::TMessage& request,
                                             const TBeforeServe& before) const
{
    TMessageWriter answer;
    try
    {
        TMessageReader reader(request.Bytes);
        const std::string path = reader.GetString();
        // Set before the hook and the service run, so the time of both counts against the limit.
        TWorkerPool::LimitCpuTime(reader.Get<std::int32_t>());
        if (before)
            before(path);
        TPayload payload = FServe(path, reader);
        // The empty error text keeps its place, because ReadAnswer reads a string there whatever
        // the first byte says.
        answer.Put<std::uint8_t>(1).PutString({}).PutBytes(payload.Bytes.data(), payload.Bytes.size());
        return {FAnswer, answer.Bytes(), payload.SharedMemory};
    }
    catch (const std::exception& error)
    {
        // Starts afresh, so that nothing already put for a successful answer precedes the failure.
        answer = TMessageWriter();
        answer.Put<std::uint8_t>(0).PutString(error.what());
        return {FAnswer, answer.Bytes(), -1};
    }
}

int TWorkerService::ServeAll(std::span<const TWorkerService> table, const TBeforeServe& before)
{
    return TWorkerPool::Serve([table, &before](const TWorkerPool::TMessage& request) {
        for (const TWorkerService& service : table)
            if (service.FRequest == request.Type)
            {
                TWorkerPool::TMessage answer = service.Answer(request, before);
                // What the work freed goes back now: an idle worker keeps little.
                ReleaseFreedMemory();
                return answer;
            }
        // Work no service does comes from a program that is not this one: the worker ends, and
        // the request fails as stopped.
        std::_Exit(2);
    });
}
