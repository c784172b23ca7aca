#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

// Whole-file reads and safe whole-file writes for the document layer. Both throw std::runtime_error
// naming the file and the reason.
//
// Kept apart from the archive code: the file layer's error class and the archive's share one name, so no
// source includes both headers.

// Writes the bytes beside the target and renames them over it, so that a failed save leaves the old file
// whole.
void SaveBytesAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
