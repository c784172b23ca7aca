#pragma once

#include "platform/pixel_buffer.h"

#include <cstdint>
#include <string>

// A file that the library imports (a component, a picture) drawn by itself: loaded into a movie of its
// own, its item placed in the first frame and drawn at 100 % on a picture of the item's size, filled with
// the background (0xAARRGGBB). Width and height receive the item's size whenever it was placed (0 0
// otherwise); the picture is empty when nothing could be drawn (the file does not load, the item is empty
// or larger than an image may be). The movie that was current stays current.
quarnel::PixelBuffer RenderFileItem(const std::string& file, uint32_t background, int32_t& width, int32_t& height);
