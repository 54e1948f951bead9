#pragma once

#include <cstdlib>
#include <memory>

// An xcb reply (or error), freed as xcb asks: with free().
struct TXcbFree
{
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using TXcbReply = std::unique_ptr<T, TXcbFree>;
