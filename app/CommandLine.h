#pragma once

#include <string>
#include <vector>

// What the program was started to do. Without arguments it is a new, independent program; a
// command for a running program sends that command and ends.
enum class TStartCommand
{
    Run,       // a program of its own, its window shown
    Autostart, // started by the desktop session: a program of its own, waiting in the tray
    Remote,    // a command for the program already running from the same folder
    Help,
    Version,
    Invalid,
};

struct TCommandLine
{
    TStartCommand Command = TStartCommand::Run;
    std::string Remote; // for Remote: "next", "previous", "play", "pause", "stop" or "show"
    std::string Error;  // for Invalid
};

// `arguments` are those after the program's name.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help; `program` is the name it was started by.
std::string CommandLineHelp(const std::string& program);
