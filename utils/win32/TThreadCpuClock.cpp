#include "utils/TThreadCpuClock.h"

#include <windows.h>

TThreadCpuClock TThreadCpuClock::OfThisThread()
{
    // GetCurrentThread's handle means whichever thread uses it: a real one is kept.
    TThreadCpuClock clock;
    HANDLE thread = nullptr;
    if (DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread,
                        THREAD_QUERY_LIMITED_INFORMATION, FALSE, 0))
        clock.FThread = std::shared_ptr<void>(thread, CloseHandle);
    return clock;
}

std::chrono::nanoseconds TThreadCpuClock::Used() const
{
    FILETIME created{}, ended{}, kernel{}, user{};
    if (!FThread || !GetThreadTimes(FThread.get(), &created, &ended, &kernel, &user))
        return {};
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    // FILETIME counts in steps of 100 ns.
    return std::chrono::nanoseconds(static_cast<long long>((ticks(kernel) + ticks(user)) * 100));
}
