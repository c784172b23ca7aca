#pragma once

#include <filesystem>
#include <string_view>

// The folders this library works with: its own (where the decompiler and the projector player lie
// beside it) and the temporary one.

// The folder of the library file itself, computed once.
const std::filesystem::path& GetModuleFolder();
// The file name joined to the folder (GetModuleFolder() when the folder is empty).
std::filesystem::path PathBesideModule(std::string_view fileName, const std::filesystem::path& folder = {});
// The program's temporary folder, computed once.
const std::filesystem::path& GetTempFolder();
