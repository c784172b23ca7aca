#pragma once

#include "platform/pixel_buffer.h"

#include <wx/bitmap.h>

#include <functional>

class wxDC;

// A picture drawn with the platform drawing layer as an opaque bitmap a window paints in one step.
wxBitmap PixelBufferBitmap(const quarnel::PixelBuffer& image);
// A small picture drawn in code: a w × h bitmap cleared to the background, then the drawing.
wxBitmap DrawnBitmap(int width, int height, const wxColour& background, const std::function<void(wxDC&)>& draw);
