/*
 * Owns one descriptor by moves alone, with -1 for none, so that a single object closes it.
 */
#pragma once

#include <unistd.h>

#include <utility>

// An open file descriptor (file, socket, pipe end), closed when it goes.
class TFileDescriptor
{
public:
    TFileDescriptor() = default;
    explicit TFileDescriptor(int fd) : FFd(fd) {}
    ~TFileDescriptor() { Close(); }
    TFileDescriptor(TFileDescriptor&& other) noexcept : FFd(other.Release()) {}
    TFileDescriptor& operator=(TFileDescriptor&& other) noexcept
    {
        // Without this test a self-move would close the descriptor and leave the object empty.
        if (this != &other)
        {
            Close();
            FFd = other.Release();
        }
        return *this;
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;

    int Get() const { return FFd; }
    bool Valid() const { return FFd >= 0; }
    // Hands the descriptor to the caller, who must then close it.
    int Release() { return std::exchange(FFd, -1); }
    void Close()
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = -1;
    }

private:
    int FFd = -1;
};
