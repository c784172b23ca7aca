#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// What the resource gallery knows of one of its files: what its thumbnails, previews, its file-properties
// dialog and the layer list's Sound Information use. Kept by value in the gallery's file tables.
struct ResourceFileInfo {
    int32_t kind = -1; // -1 not yet read, 0 component file, 1 picture, 2 sound
    std::string name;  // the file's name
    std::string previewPath; // components: the preview picture, written by the preview makers
    // The folder holding the file (no trailing '/').
    std::string location;
    float sizeKilobytes = 0.0f;
    std::time_t created = 0, modified = 0, accessed = 0;
    int32_t width = 0, height = 0; // the picture's, or a component preview's, size; 0 unknown
    float lengthSeconds = 0.0f;
    int32_t bitRate = 0; // kilobits per second, 1024 bits each
    int32_t channel = 0; // 0 mono, 1 stereo
};
