#pragma once

#include "settings/TPlayOrderState.h"

#include <cstdint>
#include <string>
#include <vector>

// What the program keeps between runs besides the settings: the working playlist with its
// document state and the playback position. It lives in a file of its own beside the INI file,
// whose save rewrites that file with exactly its own keys.
struct TSessionState
{
    std::vector<std::string> Entries; // picture paths, in list order
    std::string ListFileName = "Untitled";
    bool ListSaved = false;
    bool Modified = false;
    bool Playing = false;
    // While playing: when the running countdown ends, in milliseconds since 1970 (wall clock, so
    // that it still means something after a reboot).
    std::int64_t NextChangeAt = 0;
    TPlayOrderState Order;
    // "Different Picture on Each Monitor", the tall monitors' order and each monitor's entry.
    bool EachMonitor = false;
    TPlayOrderState TallOrder;
    std::vector<std::int32_t> MonitorEntries;
};

// The state file: a line of text per value, its first line naming the format and its version,
// a last line that marks it complete. Paths are bytes; control characters and "%" are written
// as %XX.
class TStateFile
{
public:
    explicit TStateFile(std::string path) : FPath(std::move(path)) {}

    const std::string& Path() const { return FPath; }
    // Replaces the file in one step; raises std::runtime_error naming it when that fails.
    void Write(const TSessionState& state) const;
    // Raises std::runtime_error when the file is missing, of another format or damaged.
    TSessionState Read() const;

    static std::string Format(const TSessionState& state);
    static TSessionState Parse(const std::string& text);

private:
    std::string FPath;
};

// The state file that belongs to the settings file `iniFileName`: its name with ".state" in
// place of ".ini".
std::string StateFileNameFor(const std::string& iniFileName);
