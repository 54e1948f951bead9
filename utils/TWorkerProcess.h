#pragma once

#include "utils/TWorkerPool.h"

#include <memory>
#include <string>

// One worker process and the program's end of its connection, as the pool keeps it. The
// platform's half (posix/, win32/TWorkerPool.cpp) starts and ends the process and carries the
// messages; the exchange of one request is the same everywhere.
class TWorkerPool::TWorker
{
public:
    explicit TWorker(const std::string& program);
    // Closing the connection ends an idle worker; a busy one is killed.
    ~TWorker();
    TWorker(const TWorker&) = delete;
    TWorker& operator=(const TWorker&) = delete;

    int Pid() const;
    void Kill() const;
    // Sends `request` and answers what the worker asks until the message of type `answer`
    // comes; raises TStopped when the worker stopped.
    TMessage Run(const TMessage& request, char answer, const TAsker& asker);

private:
    struct TProcess;
    bool Send(const TMessage& message);
    // A shared-memory handle that comes along is the receiver's, also when false is returned.
    bool Receive(TMessage& message);

    std::unique_ptr<TProcess> F;
    bool FClean = true; // between requests: it ends when its connection closes
};
