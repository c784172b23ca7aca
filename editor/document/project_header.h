#pragma once

#include "platform/archive.h"

#include <array>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class CMovieModel;

// The 16 bytes in front of the movie body of a project file (little-endian, no padding):
//   offset 0, 3 bytes   magic, raw: "QNP" written; "QNP" or the older "JWP" read, letters in any case
//   offset 3, 1 byte    major version: 1
//   offset 4, 1 byte    minor version: 0
//   offset 5, 1 byte    build number: 8 written (files of build 6 and before are schema 0)
//   offset 6, uint16    schema: kModelSchema written; read and handed to the movie body
//   offset 8, 8 bytes   reserved: zero written, ignored when read
// The movie body follows at offset 16.
struct ProjectHeader {
    static constexpr uint8_t kMajor = 1;
    static constexpr uint8_t kMinor = 0;
    // Build 7 goes with schema 1 (text runs with their opacity, texts with their tab stops), build 8 with
    // schema 2 (the fonts, layer depths, shape bounds and sound linkage an imported SWF keeps), so that a program that
    // knows only an earlier build and schema refuses the file instead of misreading it.
    static constexpr uint8_t kBuild = 8;

    std::array<char, 3> magic{'Q', 'N', 'P'};
    uint8_t major = kMajor;
    uint8_t minor = kMinor;
    uint8_t build = kBuild;
    uint16_t schema = 0;

    // Writes the header this program writes, whatever the fields hold.
    static void Write(quarnel::Archive& ar);
    // Reads the 16 bytes; a short file throws the archive's end-of-file error.
    static ProjectHeader Read(quarnel::Archive& ar);
};

// The version rule of a project file. A "JWP" file has its major number reduced by 3 first (in 16 bits).
// Accepted exactly when the version is 1.0.1 to 1.0.8: returns 1. A magic that is neither throws
// ArchiveError BadIndex with no message. A version below 1, or 1.0.0, shows "too old" (208); any other
// refused version shows "program too old" (210); both with the version as read, then throw ArchiveError
// BadSchema.
int CheckProjectVersion(const std::array<char, 3>& magic, uint8_t major, uint8_t minor, uint8_t build);

// The project file in an archive: the header, then the movie's own serialization with kModelSchema.
void WriteProject(quarnel::Archive& ar, CMovieModel& movie);
// The largest stage side a SWF file's frame size states (a signed 32-bit number of twips), which an
// imported movie may have.
inline constexpr int32_t kMaxStatedStageSide = INT32_MAX / 20;
// Why the movie's stage or frame rate can be no movie's (a side beyond 0 to kMaxStatedStageSide px, a rate
// beyond the file's 0 to 255.996 fps or no number); empty when they can.
std::string MovieSettingsProblem(const CMovieModel& movie);

// The header, its version rule (refused versions show their message, then throw), then the movie body into
// a fresh movie; the schema read goes to `schema`. Throws the archive's error, also (cause 1, naming the
// symbol) for symbols nested deeper than kMaxSymbolNesting, and for a stage or rate MovieSettingsProblem
// names.
std::unique_ptr<CMovieModel> ReadProject(quarnel::Archive& ar, uint16_t& schema);
// A whole project file outside a document (the developer tool, builds from a path): ReadProject on the
// file. Throws the archive's or the file's error.
std::unique_ptr<CMovieModel> LoadProjectFile(const std::filesystem::path& path);
