#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The program's help: HTML pages in the program folder's "Help" folder, opened in the desktop's browser.
inline constexpr char kHelpFolder[] = "Help";

// The page of a topic such as "dialog/options.htm" (a relative path; "..", absolute paths and NUL are
// refused with quarnel::PathError).
std::filesystem::path HelpTopicPath(std::string_view topic);
// Opens the address (or a file's path) with the desktop's opener; true when it started.
bool OpenInBrowser(const std::string& address);
// Opens the topic's page; true when the opener started.
bool OpenHelpTopic(std::string_view topic);
