#pragma once

#include <sys/resource.h>

// The CPU time of this process's ended and reaped children (its decoder workers), as the kernel
// counts it: what a limit of CPU time is checked against, never the clock.
inline double ChildrenCpuSeconds()
{
    rusage used{};
    ::getrusage(RUSAGE_CHILDREN, &used);
    return static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
           static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
}
