#pragma once

#include <cstdint>
#include <string>

// The current movie's name, stage size, frame rate and background set together. Without a current movie
// false; without a stage view the values are set but false is given and no step recorded; otherwise the
// stage is rebuilt and repainted in full, and when anything changed undo step 243 is recorded and true
// given.
bool SetMovieProperties(const std::string& name, int32_t width, int32_t height, float frameRate,
                        int32_t background);
