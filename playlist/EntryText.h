#pragma once

#include <cstdint>
#include <string>

// The text lines of a playlist row, toolkit-free.

// What follows the last path separator (on Windows also a drive's ":").
std::string FileNamePart(const std::string& path);
// Everything before the last separator; a root folder keeps its separator ("/a.jpg" gives "/",
// "C:\a.jpg" gives "C:\").
std::string FolderPart(const std::string& path);
// The file size in kilobytes, rounded half away from zero, digits grouped by threes with the
// user's separator, then " kB"; no digits at all when the rounded value is 0.
std::string KilobyteText(std::int32_t fileSize, const std::string& thousandsSeparator);
