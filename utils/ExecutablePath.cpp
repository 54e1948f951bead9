/*
 * Derives the program's folder by cutting the executable's path after its last separator.
 */
#include "utils/ExecutablePath.h"

#include "utils/FileRoutines.h"

std::string ProgramFolder()
{
    const std::string executable = ExecutablePath();
    return executable.substr(0, executable.find_last_of(PathSeparator()) + 1);
}
