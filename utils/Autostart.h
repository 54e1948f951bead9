#pragma once

#include <string>

// Starting the program with the user's desktop session: on Linux an XDG autostart entry in
// $XDG_CONFIG_HOME/autostart (~/.config/autostart), on Windows a value under the user's Run
// key. The started program gets AutostartArgument. There is one such entry for the program,
// whichever folder it was started from; it counts as this program's when it runs `executable`.

inline constexpr const char* AutostartArgument = "--autostart";

// True when the session starts `executable` (and the desktop has not switched the entry off).
bool AutostartEnabled(const std::string& executable);

// Writes (on) or removes (off) the entry; raises std::runtime_error when that fails, also for a
// path the entry cannot carry.
void SetAutostart(bool on, const std::string& executable);

// Where the entry lives: the autostart file on Linux, the Run key's value name on Windows.
std::string AutostartLocation();
