/*
 * Shows a library picture over a background colour: SetImage converts the model's pixels into a
 * wxImage held by the control, and OnPaint fits that copy into the client area each time the
 * window is painted.
 */
#include "editor/library/image_ctr.h"

#include "editor/library/library_preview.h"
#include "model/bitmap_element.h"

#include <wx/dcbuffer.h>

namespace {

wxColour Rgb(uint32_t rgb) {
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The picture's pixels with their opacity.
wxImage ImageOf(const CBitmapElement& picture) {
    const quarnel::Image* image = picture.GetImage();
    if (!image || image->IsEmpty())
        return {};
    // The pixels are left uncleared because the loop below writes every one of them; the alpha
    // plane must exist before SetAlpha is called.
    wxImage out(image->Width(), image->Height(), false);
    out.InitAlpha();
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x) {
            // The opacity sits in the top byte: 0x80FF0000 becomes red 255, green 0, blue 0 with
            // alpha 128.
            const uint32_t argb = image->Pixel(x, y);
            out.SetRGB(x, y, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
            out.SetAlpha(x, y, (argb >> 24) & 0xFF);
        }
    return out;
}

} // namespace

CImageCtr::CImageCtr(wxWindow* parent, wxWindowID id) : wxWindow(parent, id) {
    // wxAutoBufferedPaintDC requires this style, and OnPaint then has to fill the whole client
    // area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CImageCtr::OnPaint, this);
}

void CImageCtr::SetImage(const CBitmapElement* picture, uint32_t rgb) {
    m_image = picture ? ImageOf(*picture) : wxImage();
    m_background = rgb;
    Refresh();
    Update();
}

void CImageCtr::SetBackColor(uint32_t rgb) {
    m_background = rgb;
    Refresh();
    Update();
}

void CImageCtr::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(Rgb(m_background)));
    dc.Clear();
    if (!m_image.IsOk())
        return;
    const PreviewPictureRect r = FitPreviewPicture(m_image.GetWidth(), m_image.GetHeight(), size.x, size.y);
    if (r.width <= 0 || r.height <= 0)
        return;
    // At its own size the picture is drawn without resampling. A scaled copy is made anew at each
    // paint, so m_image keeps its full detail when the window grows again.
    const wxImage drawn = r.width == m_image.GetWidth() && r.height == m_image.GetHeight()
                              ? m_image
                              : m_image.Scale(r.width, r.height, wxIMAGE_QUALITY_HIGH);
    dc.DrawBitmap(wxBitmap(drawn), r.x, r.y, true);
}
