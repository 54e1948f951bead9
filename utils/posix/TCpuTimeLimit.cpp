#include "utils/TCpuTimeLimit.h"

#include <algorithm>

#include <sys/resource.h>

TCpuTimeLimit::TCpuTimeLimit(std::chrono::milliseconds more)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_CPU, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return;
    rusage used{};
    ::getrusage(RUSAGE_SELF, &used);
    // The kernel counts whole seconds: the bound is rounded up, never down.
    const auto spent = std::chrono::seconds(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                       std::chrono::microseconds(used.ru_utime.tv_usec + used.ru_stime.tv_usec);
    const auto bound = std::chrono::ceil<std::chrono::seconds>(spent + more);
    FBefore = limit.rlim_cur;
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
