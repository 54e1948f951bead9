#pragma once

#include <span>
#include <string>
#include <string_view>

// Replaces the file at `path` with `data` so that no reader ever sees a half-written file and a
// failed write (full disk, folder removed) leaves the previous file as it was: the data goes to a
// sibling file first, which is then renamed over the target. Throws std::runtime_error naming
// the file when anything fails; the sibling is removed then. A link is kept: the file at the end
// of its chain is the one replaced. The replacement keeps the previous file's permission bits
// (not setuid, setgid or sticky). Siblings of earlier saves whose process is gone are removed
// from the folder first.
void WriteFileAtomically(const std::string& path, std::string_view data);

// The same for data in pieces, written one after the other without joining them first.
// `durable`: the data and the rename reach the disk before this returns, as for the user's own
// files; a file the program rewrites at every change, whose loss a crash could not make worse
// than a missed change, may leave that to the system.
void WriteFileAtomically(const std::string& path, std::span<const std::string_view> parts, bool durable);
