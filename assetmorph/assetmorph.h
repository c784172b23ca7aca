#pragma once

#include <cstddef>
#include <cstdint>

// The preview converter plug-in's entry point (ordinal 1): reads the component file into a movie of its
// own and writes its item, drawn at 100 % on the background (0x00BBGGRR), as "<base>.bmp" in the folder
// of the target path (on entry the folder and the component's file name, zero-terminated within the
// capacity). On success the target holds the path written and size the picture's width and height;
// returns 1, else 0 with nothing written.
extern "C" int CreateComponentPreview(const char* source, uint32_t background, char* target, size_t capacity,
                                      int32_t* size);
