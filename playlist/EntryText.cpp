#include "playlist/EntryText.h"

#include <cmath>
#include <cstdlib>

namespace {

// What ends a folder part: on Windows also the ":" after a drive letter.
#ifdef _WIN32
constexpr const char* FolderDelimiters = "\\:";
#else
constexpr const char* FolderDelimiters = "/";
#endif

std::string::size_type LastSeparator(const std::string& path)
{
    return path.find_last_of(FolderDelimiters);
}

} // namespace

std::string FileNamePart(const std::string& path)
{
    const auto sep = LastSeparator(path);
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string FolderPart(const std::string& path)
{
    const auto sep = LastSeparator(path);
    if (sep == std::string::npos)
        return {};
    // A separator that is the first character, or follows a drive's ":", is the root's own.
    const bool root = sep == 0 || path[sep - 1] == ':' || path[sep] == ':';
    return path.substr(0, root ? sep + 1 : sep);
}

std::string KilobyteText(std::int32_t fileSize, const std::string& thousandsSeparator)
{
    const long long kilobytes = std::llround(static_cast<double>(fileSize) / 1024.0);
    std::string digits = kilobytes == 0 ? std::string() : std::to_string(std::llabs(kilobytes));
    for (auto pos = digits.size(); pos > 3; pos -= 3)
        digits.insert(pos - 3, thousandsSeparator);
    return (kilobytes < 0 ? "-" : "") + digits + " kB";
}
