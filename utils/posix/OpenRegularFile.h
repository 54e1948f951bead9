#pragma once

#include <cstdint>
#include <string>

// The regular file at `path` opened for reading (close-on-exec) and its size, with the checks and
// errors of ReadRegularFile; the caller closes the descriptor.
int OpenRegularFile(const std::string& path, std::uint64_t limit, std::uint64_t& size);
