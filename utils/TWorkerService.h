#pragma once

#include "utils/TMessageReader.h"
#include "utils/TWorkerPool.h"

#include <functional>
#include <span>
#include <string>

// One kind of work done in worker processes, declared by the folder that owns the work: the
// types of its request and answer and how a worker serves it. Every request names its file and
// the CPU time its work may take; every answer says whether the work was done, with the error
// when not, before the service's own bytes. Both sides of that frame, and the worker's loop over
// the program's table of services, are written here once.
class TWorkerService
{
public:
    // A service's own bytes, and the shared memory an answer may carry (-1 for none).
    struct TPayload
    {
        std::string Bytes;
        int SharedMemory = -1;
    };
    // The worker's side of one request: `details` reads the request's own bytes. Raises when the
    // work fails; the error's text goes back to the program.
    using TServe = std::function<TPayload(const std::string& path, TMessageReader& details)>;
    // Sees each request's file once its CPU-time limit is set, before it is served.
    using TBeforeServe = std::function<void(const std::string& path)>;

    TWorkerService(char request, char answer, TServe serve);

    // The program's side: has a worker of `pool` do the work on `path` and returns the answer's
    // own bytes; `asker` answers what the worker asks meanwhile. Raises TWorkerPool::TStopped when
    // the worker stopped, std::runtime_error with the worker's text when the work failed.
    TPayload Call(TWorkerPool& pool, const std::string& path, int cpuSeconds, const std::string& details,
                  const TWorkerPool::TAsker& asker) const;

    // The program's reading of a worker's answer: the service's own bytes (the shared memory
    // taken over), or the worker's error raised as std::runtime_error, as a frame that is not
    // whole is. What comes along is closed when it raises.
    static TPayload ReadAnswer(TWorkerPool::TMessage answer);

    // The worker's side, from main(): serves the requests of every service in `table` until the
    // program closes the socket, and returns the exit code.
    static int ServeAll(std::span<const TWorkerService> table, const TBeforeServe& before);

private:
    TWorkerPool::TMessage Answer(const TWorkerPool::TMessage& request, const TBeforeServe& before) const;

    char FRequest;
    char FAnswer;
    TServe FServe;
};
