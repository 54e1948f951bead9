#pragma once

#include <string>

// Names of list files. A named list lives in the program folder as <name>.lst.

// The list's name as the caption shows it: the file-name part of the path (after the last
// separator or ":"), less its extension; "Untitled" stays "Untitled".
std::string ListNameFromPath(const std::string& path);

// `folder` (ending in a separator) + name + ".lst".
std::string ListPathFromName(const std::string& folder, const std::string& name);

// The file name unchanged when its extension is ".lst" in any letter case, else + ".lst".
std::string EnsureListExtension(const std::string& fileName);

// The text with every "&" removed (menus add accelerator markers to captions).
std::string StripAmpersands(const std::string& text);

// False when the name holds any of \ / : * ? " < > & |; every other text, the empty one included,
// is valid.
bool IsValidListName(const std::string& name);
