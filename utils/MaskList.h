#pragma once

#include <string>
#include <vector>

// Whether name matches any mask of a ";"-separated list. Every piece counts, empty ones too (an
// empty piece matches only an empty name; an empty list is one empty piece); blanks belong to
// the mask. A mask must account for the whole name: "*" is any run of characters (also "\", "/"
// and "."), "?" any one character, "[...]" one character of a set with "a-z" ranges, negated by
// "!" right after the bracket; the set ends at the first "]", and a "[" without one stands for
// itself. ASCII letters match regardless of case, in sets too; other bytes must be equal.
bool MatchesMaskList(const std::string& name, const std::string& masks);

// Removes every entry that matches no mask of the list; the rest keep their order.
void FilterByMaskList(std::vector<std::string>& list, const std::string& masks);
