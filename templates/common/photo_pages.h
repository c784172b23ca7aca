#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the photo pages of the template plug-ins share: the names of the photos a movie publishes beside
// itself, and texts of their dialogs.

// The part of a path after its last separator ("\" reads as "/"); the whole path when it has none.
std::string FileNameOfPath(const std::string& path);

// Photo file names made unique: a later name equal to an earlier one (case-sensitive) gets "_1", "_2"...
// before its last "."; empty when such a duplicate has no ".".
std::optional<std::vector<std::string>> MakeUniqueNames(const std::vector<std::string>& names);

// The first characters of a text (whole UTF-8 sequences), at most that many.
std::string CutToCharacters(std::string_view text, size_t characters);
// A filter as the string tables write it ("Text|patterns|...||") as a file dialog takes it (no empty end).
std::string DialogFilter(std::string_view filter);
