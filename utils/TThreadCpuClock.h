#pragma once

#include <chrono>
#include <memory>

// The CPU time one thread has used, readable from any thread while that thread runs. Limits on
// decoding are of this time, never of the wall clock: on a busy machine a good file takes longer
// to decode but no more of its own work.
class TThreadCpuClock
{
public:
    // The clock of the calling thread.
    static TThreadCpuClock OfThisThread();
    // The thread's CPU time so far (zero where the system cannot tell).
    std::chrono::nanoseconds Used() const;

private:
    // The system's clock or handle of the thread, given back with the last copy.
    std::shared_ptr<void> FThread;
};
