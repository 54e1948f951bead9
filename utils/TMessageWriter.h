#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

// Builds the bytes of a message between the program and its workers: plain values in this
// machine's byte order (both ends are built from the same sources) and strings with their length.
class TMessageWriter
{
public:
    template <typename T> TMessageWriter& Put(T value)
    {
        static_assert(std::is_arithmetic_v<T>);
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        FBytes.append(bytes, sizeof(T));
        return *this;
    }
    TMessageWriter& PutString(std::string_view text)
    {
        Put(static_cast<std::uint64_t>(text.size()));
        FBytes.append(text);
        return *this;
    }
    // Raw bytes whose length the reader knows from what came before.
    TMessageWriter& PutBytes(const void* data, std::size_t size)
    {
        FBytes.append(static_cast<const char*>(data), size);
        return *this;
    }

    const std::string& Bytes() const { return FBytes; }

private:
    std::string FBytes;
};
