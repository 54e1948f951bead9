#pragma once

#include <string>

// The executable the decoder workers run: the small decoder beside the program, or in the
// libexec folder of the prefix the program is installed under; "" (the running executable,
// whose main() serves as a decoder too) where neither is there, as for test programs.
std::string DecoderProgram();
