#pragma once

#include <cstdint>
#include <string>

// The system's text for a Windows error code or HRESULT, followed by the code in hex. Several
// codes have no text on some systems; the code alone is given then.
std::string Win32ErrorText(std::uint32_t code);
