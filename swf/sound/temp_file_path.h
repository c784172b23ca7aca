#pragma once

#include <filesystem>
#include <string_view>

// A new, empty temporary file in the program's temporary folder, named with the prefix (the sound
// conversions use "sound"); the caller deletes it. Throws quarnel::PathError when none can be made.
std::filesystem::path GetTempFilePath(std::string_view prefix);
