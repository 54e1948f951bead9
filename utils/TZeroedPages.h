#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

// A large buffer straight from the system, which hands it out zero-filled: memory that must
// start zeroed takes no pass of its own, and it goes back to the system the moment it is freed.
class TZeroedPages
{
public:
    TZeroedPages() = default;
    // Raises std::bad_alloc where the system has no room.
    explicit TZeroedPages(std::size_t bytes);
    ~TZeroedPages() { Free(); }
    TZeroedPages(TZeroedPages&& other) noexcept
        : FData(std::exchange(other.FData, nullptr)), FSize(std::exchange(other.FSize, 0))
    {}
    TZeroedPages& operator=(TZeroedPages&& other) noexcept
    {
        if (this != &other)
        {
            Free();
            FData = std::exchange(other.FData, nullptr);
            FSize = std::exchange(other.FSize, 0);
        }
        return *this;
    }
    TZeroedPages(const TZeroedPages&) = delete;
    TZeroedPages& operator=(const TZeroedPages&) = delete;

    std::uint8_t* Data() const { return FData; }
    std::size_t Size() const { return FSize; }

private:
    void Free();

    std::uint8_t* FData = nullptr;
    std::size_t FSize = 0;
};
