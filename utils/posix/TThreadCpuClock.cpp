/*
 * Keeps the CPU clock id of the calling thread, so that Used can read that thread's time later;
 * without an id or a readable clock it gives zero.
 */
#include "utils/TThreadCpuClock.h"

#include <pthread.h>
#include <time.h>

TThreadCpuClock TThreadCpuClock::OfThisThread()
{
    TThreadCpuClock clock;
    clockid_t id{};
    if (::pthread_getcpuclockid(::pthread_self(), &id) == 0)
        clock.FThread = std::make_shared<clockid_t>(id);
    return clock;
}

std::chrono::nanoseconds TThreadCpuClock::Used() const
{
    timespec used{};
    if (!FThread || ::clock_gettime(*static_cast<const clockid_t*>(FThread.get()), &used) != 0)
        return {};
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}
