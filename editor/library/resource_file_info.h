#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// What the resource gallery knows of one of its files: what its previews, its file-properties dialog and
// the layer list's Sound Information use.
struct ResourceFileInfo {
    int32_t kind = 0;   // 2 sound
    std::string name;   // the file's name
    std::string folder; // its folder
    // Where the file-properties dialog says the file lies.
    std::string location;
    int32_t width = 0, height = 0; // the item's size, written by RenderItemToBitmap
    std::string previewPath;       // written by SaveResourcePreview
    float sizeKilobytes = 0.0f;
    std::time_t created = 0, modified = 0, accessed = 0;
    float lengthSeconds = 0.0f;
    int32_t bitRate = 0; // kilobits per second, 1024 bits each
    int32_t channel = 0; // 0 mono, 1 stereo
};
