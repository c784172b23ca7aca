/*
 * Turns pixel buffers and drawing callbacks into wxBitmap objects that callers get by value.
 */
#include "editor/panels/controls/pixel_bitmap.h"

#include "platform/pixel_format.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

wxBitmap PixelBufferBitmap(const quarnel::PixelBuffer& image) {
    // The false skips clearing the image, since the loops write each byte: three per pixel, row by
    // row, with alpha dropped.
    wxImage out(image.Width(), image.Height(), false);
    unsigned char* rgb = out.GetData();
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const quarnel::Rgba c = image.PixelRgba(x, y);
            *rgb++ = c.r;
            *rgb++ = c.g;
            *rgb++ = c.b;
        }
    return wxBitmap(out);
}

wxBitmap DrawnBitmap(int width, int height, const wxColour& background, const std::function<void(wxDC&)>& draw) {
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    draw(dc);
    // The bitmap must leave the device context before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
