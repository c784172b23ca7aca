/*
 * Paints a coloured, underlined label on one line, filling its whole area itself through a buffer.
 */
#include "editor/panels/controls/text_static.h"

#include "editor/panels/controls/color_button.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

CTextStatic::CTextStatic(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE) {
    SetLabel(label);
    m_font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    m_font.SetPixelSize(wxSize(0, 14));
    m_font.SetUnderlined(true);
    // wxAutoBufferedPaintDC requires this style; the background is then cleared only in OnPaint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CTextStatic::OnPaint, this);
    // Comes after the label and font, because the best size is measured from both.
    SetInitialSize(size);
}

void CTextStatic::SetTextColor(uint32_t colour) {
    // Keeps the three colour bytes and drops the top one.
    m_colour = colour & 0xFFFFFF;
    Refresh();
    // Repaints at once instead of waiting for the next paint event.
    Update();
}

wxSize CTextStatic::DoGetBestClientSize() const {
    wxClientDC dc(const_cast<CTextStatic*>(this));
    dc.SetFont(m_font);
    return dc.GetTextExtent(GetLabel()) + wxSize(2, 2);
}

void CTextStatic::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetFont(m_font);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(ColourFromColorRef(m_colour));
    wxString line = GetLabel();
    // A line break becomes a blank, so the text stays on one line.
    line.Replace("\n", " ");
    dc.DrawLabel(line, wxRect(GetClientSize()), wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
}
