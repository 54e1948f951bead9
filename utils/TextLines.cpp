/*
 * Copies each stretch between line breaks into a string of its own; two breaks in a row give an
 * empty line.
 */
#include "utils/TextLines.h"

std::vector<std::string> SplitTextLines(std::string_view text)
{
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
        {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // In "a\r\nb" the break is at 1, start becomes 2, and the '\n' there moves it to 3.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}
