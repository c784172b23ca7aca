#pragma once

#include "platform/pixel_buffer.h"

#include <wx/bitmap.h>

// A picture drawn with the platform drawing layer as an opaque bitmap a window paints in one step.
wxBitmap PixelBufferBitmap(const quarnel::PixelBuffer& image);
