#pragma once

#include <cstdint>
#include <string>

// The current movie's name, stage size, frame rate and background set together. Without a current movie
// false; with a stage view the stage is rebuilt and repainted in full; when anything changed undo step 243
// is recorded (with or without a stage) and true given.
inline constexpr int kMovieSettingsUndoStep = 243;
bool SetMovieProperties(const std::string& name, int32_t width, int32_t height, float frameRate,
                        int32_t background);
