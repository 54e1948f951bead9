#pragma once

#include <string>
#include <string_view>
#include <vector>

// Cuts a text into lines at CR LF, a lone CR or a lone LF. A NUL byte ends the text, and a final
// line break adds no empty line, so "a\r\nb" and "a\r\nb\r\n" both give two lines.
std::vector<std::string> SplitTextLines(std::string_view text);
