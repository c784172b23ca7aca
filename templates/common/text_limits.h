#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The wizards' checks of typed texts.

// A text's length as the system code page counts it: one for ASCII, two for any other character.
size_t CodePageLength(std::string_view utf8);
// Spaces, tabs and line ends removed at both ends.
std::string TrimBlanks(std::string_view text);
// The entry that begins with the text, case ignored, searched from the second entry on and wrapping round
// to the first, as a drop-down list's prefix search goes; -1 when none does.
int FindPrefixEntry(const std::vector<std::string>& entries, std::string_view text);
