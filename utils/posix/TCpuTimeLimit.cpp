/*
 * Lowers the soft CPU limit of the process for the lifetime of the object and then puts the former
 * one back. A process without a soft limit is left alone.
 */
#include "utils/TCpuTimeLimit.h"

#include "utils/posix/ProcessCpuTime.h"

#include <algorithm>

#include <sys/resource.h>

TCpuTimeLimit::TCpuTimeLimit(std::chrono::milliseconds more)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_CPU, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return;
    // The kernel counts whole seconds: the bound is rounded up, never down.
    const auto bound = std::chrono::ceil<std::chrono::seconds>(ProcessCpuTime() + more);
    FBefore = limit.rlim_cur;
    // With 2.3 s used and 1500 ms more, the bound is 4 s; a lower limit already set stays.
    limit.rlim_cur = std::min(limit.rlim_cur, static_cast<rlim_t>(bound.count()));
    FTightened = ::setrlimit(RLIMIT_CPU, &limit) == 0;
}

TCpuTimeLimit::~TCpuTimeLimit()
{
    rlimit limit{};
    if (!FTightened || ::getrlimit(RLIMIT_CPU, &limit) != 0)
        return;
    limit.rlim_cur = static_cast<rlim_t>(FBefore);
    ::setrlimit(RLIMIT_CPU, &limit);
}
