#pragma once

#include <string>

// Full path of the running executable (the program folder and the INI file derive from it).
std::string ExecutablePath();

// The folder holding the executable, with its trailing separator: where named lists live.
std::string ProgramFolder();
