#pragma once

#include <chrono>

// A tighter bound on the CPU time of one piece of work in a worker process, for as long as the
// object lives: past it the kernel ends the worker, so work that runs on (a drawing caught in a
// loop) is never left behind on a thread of its own, and the request fails as stopped. It only
// tightens a limit the process has already (a worker's, set for its request): the program itself,
// which has none, is never bounded.
class TCpuTimeLimit
{
public:
    explicit TCpuTimeLimit(std::chrono::milliseconds more);
    // Restores the limit there was.
    ~TCpuTimeLimit();
    TCpuTimeLimit(const TCpuTimeLimit&) = delete;
    TCpuTimeLimit& operator=(const TCpuTimeLimit&) = delete;

private:
    bool FTightened = false;
    unsigned long long FBefore = 0; // the soft limit there was, in seconds
};
