/*
 * Builds the Layout pane's rows of icon buttons and passes their clicks to the windowless layout
 * core. The constructor walks the core's button table, draws an icon for each entry and keeps the
 * buttons for enabling and lookup. Clicks in the bound id range arrive in one handler, which hands
 * the id on unchanged, so selection changes, repaints and undo steps happen in the core. The
 * static restacking methods reach the same core entry without needing a pane.
 */
#include "editor/panels/layout_pane.h"

#include "editor/panels/controls/pixel_bitmap.h"
#include "editor/panels/layout_pane_core.h"
#include "editor/panels/panel_strings.h"
#include "editor/shell/main_frame_tables.h"

#include <wx/bmpbuttn.h>
#include <wx/dc.h>
#include <wx/sizer.h>

namespace {

// The icon of button 1002 + i, drawn in code: dark bars for edges, boxes for the elements.
wxBitmap LayoutIcon(int i) {
    return DrawnBitmap(16, 16, *wxWHITE, [i](wxDC& dc) {
        // With a transparent pen the brush alone fills the bar, so a width or height of 1 still
        // gives a visible line; the boxes below use a real pen for their outline.
        const wxColour edge(40, 40, 40), box(70, 110, 200);
        auto bar = [&](int x, int y, int w, int h) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(edge));
            dc.DrawRectangle(x, y, w, h);
        };
        auto rect = [&](int x, int y, int w, int h) {
            dc.SetPen(wxPen(edge));
            dc.SetBrush(wxBrush(box));
            dc.DrawRectangle(x, y, w, h);
        };
        // The index becomes a button id again: i = 0 draws 1002 and i = 14 draws 1016. An index
        // outside that range leaves the bitmap with its plain background.
        switch (1002 + i) {
        case 1002:
            bar(1, 1, 1, 14);
            rect(3, 3, 8, 4);
            rect(3, 9, 12, 4);
            break;
        case 1003:
            bar(7, 1, 1, 14);
            rect(3, 3, 10, 4);
            rect(5, 9, 6, 4);
            break;
        case 1004:
            bar(14, 1, 1, 14);
            rect(5, 3, 8, 4);
            rect(1, 9, 12, 4);
            break;
        case 1005:
            bar(1, 1, 14, 1);
            rect(3, 3, 4, 8);
            rect(9, 3, 4, 12);
            break;
        case 1006:
            bar(1, 7, 14, 1);
            rect(3, 3, 4, 10);
            rect(9, 5, 4, 6);
            break;
        case 1007:
            bar(1, 14, 14, 1);
            rect(3, 5, 4, 8);
            rect(9, 1, 4, 12);
            break;
        case 1008:
            rect(2, 2, 12, 4);
            rect(2, 9, 12, 5);
            break;
        case 1009:
            rect(2, 2, 5, 12);
            rect(9, 2, 5, 12);
            break;
        case 1010:
            rect(2, 2, 5, 5);
            rect(9, 9, 5, 5);
            bar(2, 11, 5, 1);
            break;
        case 1011:
            rect(1, 5, 3, 6);
            rect(6, 5, 3, 6);
            rect(12, 5, 3, 6);
            break;
        case 1012:
            rect(5, 1, 6, 3);
            rect(5, 6, 6, 3);
            rect(5, 12, 6, 3);
            break;
        case 1013:
            // Later shapes cover earlier ones, so the drawing order carries the meaning: here the
            // lower right box ends on top, and 1014 draws the same two boxes the other way round.
            rect(2, 2, 8, 8);
            rect(6, 6, 8, 8);
            bar(6, 6, 8, 1);
            break;
        case 1014:
            rect(6, 6, 8, 8);
            rect(2, 2, 8, 8);
            bar(2, 2, 8, 1);
            break;
        case 1015:
            rect(1, 1, 6, 6);
            rect(9, 9, 6, 6);
            // The middle box is drawn last and covers both corners; 1016 draws it first, so the
            // corners cover it.
            rect(4, 4, 8, 8);
            bar(4, 4, 8, 2);
            break;
        case 1016:
            rect(4, 4, 8, 8);
            rect(1, 1, 6, 6);
            rect(9, 9, 6, 6);
            bar(1, 1, 6, 2);
            break;
        default:
            break;
        }
    });
}

} // namespace

CLayout::CLayout(wxWindow* parent) : wxPanel(parent, PanelDialogs::kLayout, wxDefaultPosition, wxDefaultSize, 0) {
    auto* rows = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* row = nullptr;
    // The loop index chooses the icon while the table supplies the id, so the two agree only while
    // the table stays in id order without gaps.
    for (size_t i = 0; i < LayoutButtons().size(); ++i) {
        const LayoutButton& b = LayoutButtons()[i];
        // These ids open a row, giving rows of six, five and four buttons. The first table entry
        // must be one of them, because row is null until a sizer has been made.
        if (b.id == 1002 || b.id == 1008 || b.id == 1013) {
            row = new wxBoxSizer(wxHORIZONTAL);
            rows->Add(row, 0, wxLEFT | wxTOP, 4);
        }
        auto* button = new wxBitmapButton(this, b.id, LayoutIcon(static_cast<int>(i)), wxDefaultPosition,
                                          wxSize(26, 24), wxBORDER_NONE);
        button->SetToolTip(wxString::FromUTF8(std::string(PanelStrings::Text(b.tooltipId))));
        row->Add(button, 0, wxRIGHT, 2);
        // A wider gap splits the row into groups: 1002 to 1004 from 1005 to 1007, and 1008 to 1010
        // from 1011 and 1012.
        if (b.id == 1004 || b.id == 1010)
            row->AddSpacer(8);
        // These pointers own nothing; the buttons are children of the pane and are destroyed with
        // it.
        m_buttons.push_back(button);
    }
    SetSizer(rows);
    // One binding covers the whole id range, so a button added outside the two limits would be
    // shown but its clicks would not reach OnButton.
    Bind(wxEVT_BUTTON, &CLayout::OnButton, this, kFirstLayoutButton, kLastLayoutButton);
}

// Any non-zero value enables the buttons; the result is 1 either way.
int CLayout::EnableControls(int enable) {
    for (wxBitmapButton* button : m_buttons)
        button->Enable(enable != 0);
    return 1;
}

wxBitmapButton* CLayout::GetButton(int buttonId) const {
    for (wxBitmapButton* button : m_buttons)
        if (button->GetId() == buttonId)
            return button;
    return nullptr;
}

// Static, so it can run without a pane. The undo step's result from the core is dropped, as in the
// three methods below.
void CLayout::OnBringForward() {
    RunLayoutButton(1013);
}
void CLayout::OnSendBackward() {
    RunLayoutButton(1014);
}
void CLayout::OnBringToFront() {
    RunLayoutButton(1015);
}
void CLayout::OnSendToBack() {
    RunLayoutButton(1016);
}

void CLayout::OnButton(wxCommandEvent& event) {
    RunLayoutButton(event.GetId());
}
