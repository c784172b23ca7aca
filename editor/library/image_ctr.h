#pragma once

#include <wx/bitmap.h>
#include <wx/window.h>

#include <cstdint>

class CBitmapElement;

// The picture control of the library preview: the picture on the background colour, centred, shrunk to fit
// and never enlarged. It keeps a copy of the picture, so that the movie may change under it.
class CImageCtr : public wxWindow {
public:
    CImageCtr(wxWindow* parent, wxWindowID id);

    // The picture (null: none) on the colour (0xRRGGBB); repainted at once.
    void SetImage(const CBitmapElement* picture, uint32_t rgb);
    void SetBackColor(uint32_t rgb);
    bool HasImage() const { return m_image.IsOk(); }

private:
    void OnPaint(wxPaintEvent& event);

    wxImage m_image;
    uint32_t m_background = 0xFFFFFF;
};
