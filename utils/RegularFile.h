#pragma once

#include <cstdint>
#include <string>

// Reading files that are named from outside (pictures, list files, the INI): only regular files
// are read, links to them included, so a FIFO, a device or a socket can neither block the reader
// nor feed it without end. Errors throw std::runtime_error with a message that does not name the
// file (callers do): "Cannot open the file: ...", "Not a regular file (a FIFO)", "The file is too
// large (N bytes)".

// Whether `path` names a regular file (or a link to one), checked without opening it.
bool IsRegularFile(const std::string& path);

// The size of the regular file at `path`, checked without opening it.
std::uint64_t RegularFileSize(const std::string& path);

// The whole regular file at `path`, refused when it holds more than `limit` bytes.
std::string ReadRegularFile(const std::string& path, std::uint64_t limit);
