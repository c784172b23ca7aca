#pragma once

#include <wx/control.h>

#include <cstdint>

// A label of the property panes drawn in a colour and font of its own: the interface font, 14 pixels high
// and underlined, blue until told otherwise (COLORREF, red in the low byte).
class CTextStatic : public wxControl {
public:
    CTextStatic(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    void SetTextColor(uint32_t colour);
    uint32_t GetTextColor() const { return m_colour; }
    const wxFont& GetLabelFont() const { return m_font; }

protected:
    wxSize DoGetBestClientSize() const override;

private:
    void OnPaint(wxPaintEvent& event);

    uint32_t m_colour = 0xFF0000;
    wxFont m_font;
};
