/*
 * Shows a list of labelled rows whose look depends on a map of scripts held by the parent window.
 * Rows keep only a label and a key; the map is asked for anew at each draw, so no script state is
 * stored here. A repaint is therefore enough to show a change in the parent's map.
 */
#include "editor/panels/controls/event_list_box.h"

#include <wx/dc.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

CEventListBox::CEventListBox(wxWindow* parent, wxWindowID id) : wxVListBox(parent, id) {}

void CEventListBox::ClearRows() {
    m_rows.clear();
    SetItemCount(0);
    Refresh();
}

// The new row has no key yet and draws blank until SetItemString gives it one.
int CEventListBox::AddRow(const std::string& label) {
    m_rows.push_back({label, {}});
    SetItemCount(m_rows.size());
    return static_cast<int>(m_rows.size()) - 1;
}

// An index outside the list is ignored. No repaint is asked for here, so the new key shows at the
// next draw.
void CEventListBox::SetItemString(int row, const std::string& text) {
    if (row >= 0 && row < static_cast<int>(m_rows.size()))
        m_rows[static_cast<size_t>(row)].text = text;
}

std::string CEventListBox::GetItemString(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return {};
    return m_rows[static_cast<size_t>(row)].text;
}

// The direct parent itself must implement the interface; with a plain panel in between the cast
// gives null and the rows stay blank.
const IEventScriptsSource* CEventListBox::Source() const {
    return dynamic_cast<const IEventScriptsSource*>(GetParent());
}

int CEventListBox::RowIcon(int row) const {
    const IEventScriptsSource* source = Source();
    const std::string key = GetItemString(row);
    if (!source || !m_images || key.empty())
        return -1;
    // The map comes back by value; the local copy keeps the iterator valid.
    const auto scripts = source->GetEventScripts();
    const auto it = scripts.find(key);
    if (it == scripts.end())
        return -1;
    return it->second.empty() ? 1 : 0;
}

void CEventListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    const int row = static_cast<int>(n);
    const std::string key = GetItemString(row);
    const IEventScriptsSource* source = Source();
    if (key.empty() || !source || !source->GetEventScripts().count(key))
        return;
    // RowIcon gives -1 without an image list, so m_images is not null in the draw below.
    const int icon = RowIcon(row);
    if (icon >= 0)
        m_images->Draw(icon, dc, rect.x + 4, rect.y + 2, wxIMAGELIST_DRAW_TRANSPARENT);
    const int left = m_images ? 26 : 6;
    dc.SetTextForeground(IsSelected(n)  ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                         : IsEnabled() ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)
                                       : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    const wxString label = wxString::FromUTF8(m_rows[n].label);
    const wxSize extent = dc.GetTextExtent(label);
    dc.DrawText(label, rect.x + left, rect.y + (rect.height - extent.y) / 2);
}

wxCoord CEventListBox::OnMeasureItem(size_t) const {
    return 20;
}
