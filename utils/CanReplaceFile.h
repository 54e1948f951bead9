#pragma once

#include <string>

// Whether the file at `path` can be replaced by a new one written beside it and renamed over
// it: an existing file must open for writing and its folder must take a new file. Nothing is
// changed, an existing file is neither emptied nor removed.
bool CanReplaceFile(const std::string& path);
