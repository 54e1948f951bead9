#pragma once

#include <string>
#include <vector>

// The plain files of a folder and of all its subfolders, depth first in name order (each
// folder's entries sorted by their bytes, a subfolder's files where its name falls). Hidden
// entries are passed over (dot names on POSIX, the hidden attribute on Windows), so are folders
// that cannot be read. Links are followed, but no folder is entered twice, so a link back up the
// tree (a loop) adds nothing. None for a missing folder.
std::vector<std::string> FilesInFolderTree(const std::string& folder);
