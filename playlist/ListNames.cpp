#include "playlist/ListNames.h"

#include "utils/SameText.h"

#include <algorithm>

namespace {

// Both separators count: lists written on Windows may be opened here and the other way round
// only through the dialogs, but a name never holds either.
std::size_t FileNameStart(const std::string& path)
{
    const std::size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? 0 : cut + 1;
}

// Position of the extension's "." in the file-name part, or npos.
std::size_t ExtensionStart(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos || dot < FileNameStart(path) ? std::string::npos : dot;
}

} // namespace

std::string ListNameFromPath(const std::string& path)
{
    const std::size_t start = FileNameStart(path);
    const std::size_t dot = ExtensionStart(path);
    return path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

std::string ListPathFromName(const std::string& folder, const std::string& name)
{
    return folder + name + ".lst";
}

std::string EnsureListExtension(const std::string& fileName)
{
    const std::size_t dot = ExtensionStart(fileName);
    if (dot != std::string::npos && SameText(std::string_view(fileName).substr(dot), ".lst"))
        return fileName;
    return fileName + ".lst";
}

std::string StripAmpersands(const std::string& text)
{
    std::string result;
    std::copy_if(text.begin(), text.end(), std::back_inserter(result), [](char c) { return c != '&'; });
    return result;
}

bool IsValidListName(const std::string& name)
{
    return name.find_first_of("\\/:*?\"<>&|") == std::string::npos;
}
