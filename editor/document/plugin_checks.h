#pragma once

#include <filesystem>

// Whether the separately installed plug-ins are present under the program folder (the folder given, or
// GetAppDirectory() when empty): only that their files and folders exist. With showMessage the user is
// told which kind of module is missing (warning). Each returns 1 when present, else 0.

// "Wizard.so" and the folder "Templates".
int CheckTemplatesInstalled(bool showMessage, const std::filesystem::path& programFolder = {});
// "Effects/Glintcraft.so", "Effects/Effects.so" and "Effects/EffectsConfig.xml".
int CheckEffectsInstalled(bool showMessage, const std::filesystem::path& programFolder = {});
// "Effects/Effects.so" and "Effects/EffectsConfig.xml": what the movie build needs to add effects.
int CheckEffectsLibraryInstalled(bool showMessage, const std::filesystem::path& programFolder = {});
