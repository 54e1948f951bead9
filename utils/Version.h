#pragma once

// The program's version as the build knows it.
const char* ProgramVersion();
