#pragma once

// Projectors: the stand-alone player followed by a SWF file and its trailer, so that the player finds
// and plays the movie it carries.
//
// Projector file: the bytes of the player "quarnel-player" (beside this library), unchanged; the SWF
// file's bytes, unchanged; UI32 0xFA123456; UI32 the SWF file's length (little-endian).

inline constexpr char kProjectorPlayerName[] = "quarnel-player";

extern "C" {
// 1 when the projector was written, 0 otherwise (no player beside the library, an unreadable SWF, an
// output that cannot be written). The projector is made under a temporary name beside exePath and
// replaces it only once complete.
int PackSWF2EXE(const char* swfPath, const char* exePath);
}
