#pragma once

// The movie a projector carries, and the stage size of a SWF file, for the projector launcher.
//
// Projector: the player's bytes; the SWF file's bytes; UI32 0xFA123456; UI32 the SWF's length (both
// little-endian).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

inline constexpr uint32_t kProjectorTailMarker = 0xFA123456;

// Where the movie lies in a file of that size whose last eight bytes are the trailer; none without the
// marker or when the length does not fit in front of the trailer.
struct ProjectorMovie {
    uint64_t offset = 0;
    uint32_t length = 0;
};
std::optional<ProjectorMovie> FindProjectorMovie(uint64_t fileSize, const uint8_t trailer[8]);

// The SWF bytes the file carries; none when it carries none (or they are no SWF file). Throws nothing.
std::optional<std::string> ReadProjectorMovie(const std::filesystem::path& file);

// The stage's width and height in pixels from a SWF file's header (plain or zlib-compressed); none for
// anything else.
std::optional<std::pair<int, int>> SwfStageSize(std::string_view swf);
