#pragma once

#include <chrono>

#include <sys/resource.h>

// The CPU time this process has used so far, its threads together: what RLIMIT_CPU counts.
inline std::chrono::microseconds ProcessCpuTime()
{
    rusage used{};
    ::getrusage(RUSAGE_SELF, &used);
    return std::chrono::seconds(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
           std::chrono::microseconds(used.ru_utime.tv_usec + used.ru_stime.tv_usec);
}
