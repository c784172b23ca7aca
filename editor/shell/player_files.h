#pragma once

#include <filesystem>
#include <string>

// The movie player the editor plays movies in: the pinned web player's files, staged with their licences
// into the program folder's "Ruffle" folder by the build, shown in a web view.
inline constexpr char kPlayerFolder[] = "Ruffle";
// The oldest player known to play what the editor builds.
inline constexpr char kPlayerMinimumVersion[] = "0.6.0";

// The version in the player's package.json, empty when it cannot be read.
std::string ReadPlayerVersion(const std::filesystem::path& playerFolder);
// -1, 0 or 1 as a is older than, equal to or newer than b ("0.6.0", "0.10.2"; a suffix after the numbers,
// as in "0.6.0-nightly", is not compared).
int ComparePlayerVersions(const std::string& a, const std::string& b);
// The player's script, its WebAssembly module and a version not below the minimum.
bool PlayerFilesPresent(const std::filesystem::path& programFolder);

// Where the instructions for setting the player up are: the setting "Player Setup" of section "Links",
// by default the page "player_setup.htm" of the program's help pages.
inline constexpr char kLinksSection[] = "Links";
inline constexpr char kPlayerSetupKey[] = "Player Setup";
std::string PlayerSetupAddress();
