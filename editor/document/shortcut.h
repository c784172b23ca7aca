#pragma once

#include <filesystem>

// A shortcut file's target, for the open routing: on this system a shortcut is a symbolic link, followed
// to the end. The target is emptied first and stays empty when the path is no link or leads nowhere;
// false then.
bool ResolveShortcut(const std::filesystem::path& link, std::filesystem::path& target);
