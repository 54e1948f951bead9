#pragma once

#include <string>
#include <vector>

// What a program run to its end left: its exit status (-1 when a signal ended it) and what it
// wrote to its standard output and error, the first few kilobytes of it.
struct TProgramResult
{
    int ExitStatus = -1;
    std::string Output;
};

// Runs `arguments` (the first one the program, looked up in PATH) without a shell, standard input
// from /dev/null, and waits for it; EndDesktopTools ends it. Raises std::runtime_error, naming the
// program, when it cannot be started or the program is ending.
TProgramResult RunExternalProgram(const std::vector<std::string>& arguments);
