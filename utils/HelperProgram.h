#pragma once

#include <string>
#include <string_view>

// An executable of the program's own that is no command by itself (`name`, with ".exe" on
// Windows): beside the program, or in the libexec folder of the prefix the program is installed
// under. "" where neither holds it, as for test programs: the running executable then serves.
std::string HelperProgram(std::string_view name);
