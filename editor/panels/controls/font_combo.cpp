/*
 * Fills a read-only drop-down with the installed font faces that the system font list also knows,
 * and draws each entry with a small mark before its name. InitControl gathers the faces, filters
 * them through LoadableFontFaces and then selects the wanted one. The longer overload takes its
 * inputs as arguments, so it can run on a given list of faces.
 */
#include "editor/panels/controls/font_combo.h"

#include "model/fonts/font_objects.h"
#include "model/fonts/system_font_list.h"

#include <wx/dc.h>
#include <wx/fontenum.h>
#include <wx/settings.h>

#include <algorithm>
#include <strings.h>

std::vector<std::string> LoadableFontFaces(const std::vector<std::string>& installedFaces,
                                           const CSystemFontList& fonts) {
    std::vector<std::string> result;
    for (const std::string& face : installedFaces)
        if (fonts.FindFamily(face))
            result.push_back(face);
    return result;
}

std::vector<std::string> InstalledFontFaces() {
    std::vector<std::string> faces;
    for (const wxString& face : wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, false))
        faces.push_back(face.utf8_string());
    // The sort brings equal names together, which unique needs. Unique compares exactly, so names
    // that differ only in case both stay.
    std::sort(faces.begin(), faces.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    return faces;
}

CFontComboEx::CFontComboEx(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxOwnerDrawnComboBox(parent, id, wxString(), pos, size, 0, nullptr, wxCB_READONLY) {}

// The system font list must exist by now, as its pointer is dereferenced.
void CFontComboEx::InitControl(const std::string& faceName, int droppedWidth, long style) {
    InitControl(faceName, droppedWidth, style, InstalledFontFaces(), *GetSystemFontList());
}

void CFontComboEx::InitControl(const std::string& faceName, int droppedWidth, long style,
                               const std::vector<std::string>& installedFaces, const CSystemFontList& fonts) {
    // Emptied first, so the control can be set up again without doubling its entries.
    Clear();
    if (droppedWidth != 0)
        SetPopupMinWidth(droppedWidth);
    // This replaces all the window style bits, so a style passed in must include those to keep,
    // such as wxCB_READONLY.
    if (style != 0)
        SetWindowStyleFlag(style);
    for (const std::string& face : LoadableFontFaces(installedFaces, fonts))
        Append(wxString::FromUTF8(face));
    // Has to follow the filling, since the face is looked up among the entries. A face that was
    // filtered out leaves nothing selected.
    if (!faceName.empty())
        SetStringSelection(wxString::FromUTF8(faceName));
}

void CFontComboEx::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    // The closed control is drawn through here too, and has no item while nothing is selected.
    if (item == wxNOT_FOUND)
        return;
    // The outline-font mark: a small "T" in a box, then the face name.
    const wxRect mark(rect.x + 2, rect.y + (rect.height - 14) / 2, 14, 14);
    const wxColour text = (flags & wxODCB_PAINTING_SELECTED) ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                                                             : GetForegroundColour();
    dc.SetPen(wxPen(wxColour(0x80, 0x80, 0x80)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(mark);
    dc.SetTextForeground(text);
    dc.DrawLabel("T", mark, wxALIGN_CENTER);
    // The mark ends at x + 15, so the name starts at x + 20. A width of 21 less than the row's
    // leaves one pixel free at the right.
    dc.DrawLabel(GetString(item), wxRect(mark.GetRight() + 5, rect.y, rect.width - mark.width - 7, rect.height),
                 wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
}
