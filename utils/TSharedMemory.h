#pragma once

#include <cstddef>
#include <utility>

// A block of memory that a worker process fills and the program maps, so that a bitmap comes
// back without a copy: an anonymous memory file on Linux, a section of the paging file on Windows
// (its handle's value stands where the file descriptor does). Unmapped and closed when it goes.
class TSharedMemory
{
public:
    // A fresh block of `size` bytes, zeroed. Raises std::runtime_error when there is no room.
    static TSharedMemory Create(std::size_t size);
    // Maps the block of a file descriptor received from a worker (taken over, closed with the
    // block), checking that it holds `size` bytes. Raises std::runtime_error otherwise.
    static TSharedMemory Map(int fd, std::size_t size);

    TSharedMemory(TSharedMemory&& other) noexcept;
    TSharedMemory& operator=(TSharedMemory&& other) noexcept;
    TSharedMemory(const TSharedMemory&) = delete;
    TSharedMemory& operator=(const TSharedMemory&) = delete;
    ~TSharedMemory();

    unsigned char* Data() const { return FData; }
    std::size_t Size() const { return FSize; }
    // Hands over the file descriptor, to send; the mapping stays the block's.
    int TakeHandle() { return std::exchange(FFd, -1); }
    // Closes a received file descriptor that is not mapped.
    static void Close(int fd);

private:
    TSharedMemory(int fd, unsigned char* data, std::size_t size) : FFd(fd), FData(data), FSize(size) {}
    void Free();

    int FFd = -1;
    unsigned char* FData = nullptr;
    std::size_t FSize = 0;
};
