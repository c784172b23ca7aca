#pragma once

// The album builder's texts: file names and messages.
namespace AlbumStrings {
inline constexpr char kCaption[] = "Album Wizard";
inline constexpr char kWorkPathEmpty[] = "Get config file failed! The work path is empty.";
inline constexpr char kStyleConfigFile[] = "AlbumStyleConfig.xml";
inline constexpr char kStyleNameFailed[] = "Get specific album style name failed!";
inline constexpr char kStylePrefix[] = "nStyle";
inline constexpr char kCreateFailed[] = "Failed to create a movie!";
inline constexpr char kTemplateFile[] = "Template.xml";
inline constexpr char kConfigFiles[] = "configFiles.xml";
inline constexpr char kBar[] = "|";
} // namespace AlbumStrings
