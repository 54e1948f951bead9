#pragma once

#include <string>

// Full path of the running executable (the program folder and the INI file derive from it).
std::string ExecutablePath();
