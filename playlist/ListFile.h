#pragma once

#include <string>
#include <string_view>
#include <vector>

// The list file: 8-bit text, one picture path per line, no header.

// The file's bytes for `lines`: CR LF after every line, the last one included; no lines give
// no bytes.
std::string FormatListFile(const std::vector<std::string>& lines);

// The lines of a file's bytes: CR LF, a lone CR and a lone LF each end a line, a break after the
// last line adds nothing, an empty line inside stays, the text ends at the first NUL; no trimming.
std::vector<std::string> ParseListFile(std::string_view bytes);

// Replaces the file at `path` with the lines, never leaving a damaged file behind. Throws
// std::runtime_error naming the file.
void WriteListFile(const std::string& path, const std::vector<std::string>& lines);

// Reads the whole file at once, letting other programs read it meanwhile but not write it.
// Throws std::runtime_error naming the file when it cannot be read.
std::vector<std::string> ReadListFile(const std::string& path);
