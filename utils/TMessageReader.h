#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

// Reads what TMessageWriter wrote. Every read is bounded by the message: one that runs past its
// end raises, so a worker gone wrong cannot make the program read outside the bytes it sent.
class TMessageReader
{
public:
    explicit TMessageReader(std::string_view bytes) : FBytes(bytes) {}

    template <typename T> T Get()
    {
        static_assert(std::is_arithmetic_v<T>);
        T value{};
        std::memcpy(&value, Take(sizeof(T)), sizeof(T));
        return value;
    }
    std::string GetString()
    {
        const auto size = Get<std::uint64_t>();
        if (size > FBytes.size())
            throw std::runtime_error("A decoder's answer is cut short");
        return std::string(Take(static_cast<std::size_t>(size)), static_cast<std::size_t>(size));
    }
    const char* GetBytes(std::size_t size) { return Take(size); }
    // The bytes not read yet.
    std::string_view Rest() const { return FBytes; }
    // Whether every byte was read.
    bool AtEnd() const { return FBytes.empty(); }

private:
    const char* Take(std::size_t size)
    {
        if (size > FBytes.size())
            throw std::runtime_error("A decoder's answer is cut short");
        const char* data = FBytes.data();
        FBytes.remove_prefix(size);
        return data;
    }

    std::string_view FBytes;
};
